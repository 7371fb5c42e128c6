#pragma once

#include "models/entity/maxlog.h"

#include <QFuture>
#include <QList>
#include <QString>

// The queries over the buyer age-check log. Keyless: one object serves every question.
class MaxLogsLogic
{
public:
    // The checks of the order that confirmed the buyer as an adult, in the database's order.
    QFuture<QList<MaxLog>> orderMaxLogs(const QString &orderUuid) const;
};

#pragma once

#include "models/entity/receipt.h"

#include <QFuture>
#include <QList>
#include <QString>

// Questions about one order, asked of the point database.
class OrderLogic
{
public:
    explicit OrderLogic(const QString &uuid);

    // The order's receipts that are live, unpaid and belong to no shift (shift_uuid NULL or
    // empty), in the order the database returns them.
    QFuture<QList<Receipt>> receiptsWithoutShift();

private:
    QString m_uuid;
};

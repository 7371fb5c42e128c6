#pragma once

#include "models/entity/kegaction.h"

#include <QFuture>
#include <QString>

// Questions about one entry of a keg's history, bound to its uuid.
class KegActionLogic
{
public:
    explicit KegActionLogic(const QString &uuid);

    // The action, removed or not; an empty uuid when there is none.
    QFuture<KegAction> kegAction() const;

private:
    QString m_uuid;
};

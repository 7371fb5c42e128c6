#pragma once

#include "models/entity/keg.h"

#include <QFuture>
#include <QString>

// Questions about one keg, bound to its uuid.
class KegLogic
{
public:
    explicit KegLogic(const QString &uuid);

    // The keg, removed or not; a keg with an empty uuid when there is none.
    QFuture<Keg> keg() const;

private:
    QString m_uuid;
};

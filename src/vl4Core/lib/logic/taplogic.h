#pragma once

#include "models/entity/keg.h"
#include "models/entity/tap.h"

#include <QFuture>
#include <QString>

// Questions about one beer tap, bound to its id as text.
class TapLogic
{
public:
    explicit TapLogic(const QString &tapId);

    // The tap, removed or not; an invalid record when there is none.
    QFuture<Tap> tap() const;
    // The live keg on the tap; a keg with an empty uuid when the tap is missing or free.
    QFuture<Keg> keg() const;

private:
    QString m_tapId;
};

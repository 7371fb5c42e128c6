#pragma once

#include "models/entity/nplusonetoclient.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>

// A client's counters of n+1 promotions. The bound text is not read: every query takes the
// client uuid as its argument.
class NPlusOneToClientLogic
{
public:
    explicit NPlusOneToClientLogic(const QString &key);

    // The client's live counter row of the promotion with that id; an empty uuid when there is none.
    QFuture<NPlusOneToClient> byDiscountAndClient(int discountId, const QString &clientUuid) const;
    // Every live counter row of the client.
    QFuture<QList<NPlusOneToClient>> listByClient(const QString &clientUuid) const;
    // Promotion id to the remaining quantity of the client's live rows. Rows of one promotion are
    // not summed: the row read last stands. Rows whose promotion is missing share id 0.
    QFuture<QMap<int, double>> nPlusOneToClientByClient(const QString &clientUuid) const;

private:
    QString m_key;
};

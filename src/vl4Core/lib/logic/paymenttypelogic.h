#pragma once

#include "models/entity/paymenttype.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>

// The means of payment of the point. The bound number is not read by any query.
class PaymentTypeLogic
{
public:
    explicit PaymentTypeLogic(int id);

    // The active payment types that are not deleted, by id.
    QFuture<QMap<int, PaymentType>> paymentTypes() const;
    // The ids of the payment types of one kind ("cash", "cashless"...) that are not deleted,
    // active or not.
    QFuture<QList<int>> paymentTypesId(const QString &type) const;
    // The active payment types that are not deleted, in the database's order.
    QFuture<QList<PaymentType>> types() const;

private:
    int m_id;
};

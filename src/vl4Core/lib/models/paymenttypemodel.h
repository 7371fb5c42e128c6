#pragma once

#include "models/entity/paymenttype.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The payment types that can be used: active and not deleted, oldest first.
class PaymentTypeModel : public RecordListModel<PaymentType>
{
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, TypeRole, NameRole, IsFiscalRole, IconRole, ImageRole };

    explicit PaymentTypeModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // A copy of every row in model order.
    QList<PaymentType> paymentTypes() const;
    // The payment type at the row, or the empty one.
    PaymentType paymentTypeAt(int row) const;

protected:
    QVariant roleValue(const PaymentType& type, int role) const override;
    QString purgeStatement(int day) const override;
};

#pragma once

#include "models/recordlistmodel.h"

// The payment types of the point, row by row.
class PaymentTypeModel : public RecordListModel<QVariantMap>
{
public:
    explicit PaymentTypeModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][PAYMENTTYPE]"), QStringLiteral("SELECT * FROM payment_type;"), parent)
    {
    }
};

#pragma once

#include "models/recordlistmodel.h"

// The fiscal payment objects, row by row.
class KktPaymentObjectModel : public RecordListModel<QVariantMap>
{
public:
    explicit KktPaymentObjectModel(QObject* parent = nullptr)
        : RecordListModel(QStringLiteral("[MODEL][KKTPAYMENTOBJECT]"), QStringLiteral("SELECT * FROM kkt_payment_object;"), parent)
    {
    }
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// One payment made against a receipt.
class ReceiptPayment : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(int, payment_type_id, setPaymentTypeId)
    ENTITY_PROPERTY(QString, receipt_uuid, setReceiptUuid)
    ENTITY_PROPERTY(QString, system_uuid, setSystemUuid)
    ENTITY_PROPERTY(QString, slip_text, setSlipText)
    ENTITY_PROPERTY_UNSTORED(int, amount, setAmount)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QString>

// What a fiscal register returned for one fiscalised receipt.
class ReceiptFiscal : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, receipt_uuid, setReceiptUuid)
    ENTITY_PROPERTY(QString, receipt_manual_uuid, setReceiptManualUuid)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY_UNSTORED(int, kkt_doc_number, setKktDocNumber)
    ENTITY_PROPERTY(QString, kkt_doc_sign, setKktDocSign)
    ENTITY_PROPERTY_UNSTORED(int, kkt_receipt_number, setKktReceiptNumber)
    ENTITY_PROPERTY_UNSTORED(int, kkt_total, setKktTotal)
    ENTITY_PROPERTY_UNSTORED(int, kkt_shift_number, setKktShiftNumber)

public:
    QString tableName() const override;
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QString>

// A receipt of a shift not tied to an order; received from the hub only.
class ReceiptManual : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, shift_uuid, setShiftUuid)
    ENTITY_PROPERTY(QString, legal_entity_uuid, setLegalEntityUuid)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY(QString, invoice_uuid, setInvoiceUuid)
    ENTITY_PROPERTY(QString, taxation, setTaxation)
    ENTITY_PROPERTY(QString, correction_type, setCorrectionType)
    ENTITY_PROPERTY(QString, correction_base_date, setCorrectionBaseDate)
    ENTITY_PROPERTY_UNSTORED(int, correction_base_number, setCorrectionBaseNumber)
    ENTITY_PROPERTY_UNSTORED(int, cash, setCash)
    ENTITY_PROPERTY_UNSTORED(int, cashless, setCashless)
    ENTITY_PROPERTY_UNSTORED(int, total, setTotal)
    ENTITY_PROPERTY_UNSTORED(int, other, setOther)
    ENTITY_PROPERTY_UNSTORED(int, credit, setCredit)
    ENTITY_PROPERTY_UNSTORED(int, prepay, setPrepay)
    ENTITY_PROPERTY_UNSTORED(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QString, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

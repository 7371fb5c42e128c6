#pragma once

#include "models/entity/syncentityv3.h"

#include <QString>

// One line of a manual receipt.
class ReceiptManualItem : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, receipt_manual_uuid, setReceiptManualUuid)
    ENTITY_PROPERTY(QString, nomenclature_uuid, setNomenclatureUuid)
    ENTITY_PROPERTY(QString, name, setName)
    ENTITY_PROPERTY_UNSTORED(int, quantity, setQuantity)
    ENTITY_PROPERTY_UNSTORED(int, price, setPrice)
    ENTITY_PROPERTY_UNSTORED(int, total, setTotal)
    ENTITY_PROPERTY(QString, vat, setVat)
    ENTITY_PROPERTY_UNSTORED(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QString, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// One movement on a keg: attached to a tap, detached from it, volume sold through a receipt item,
// or volume spilled.
class KegAction : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, keg_uuid, setKegUuid)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY_UNSTORED(double, quantity, setQuantity)
    ENTITY_PROPERTY(QString, receipt_item_uuid, setReceiptItemUuid)
    ENTITY_PROPERTY(QString, tap_id, setTapId)
    ENTITY_PROPERTY_UNSTORED(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)
public:
    QString tableName() const override { return QStringLiteral("keg_action"); }
};

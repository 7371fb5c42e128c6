#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// When a receipt item went to "preparing" and to "ready".
class ReceiptItemStatusAt : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, receipt_item_uuid, setReceiptItemUuid)
    ENTITY_PROPERTY_UNSTORED(QDateTime, preparing_at, setPreparingAt)
    ENTITY_PROPERTY(QDateTime, ready_at, setReadyAt)
    ENTITY_PROPERTY_UNSTORED(qint64, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

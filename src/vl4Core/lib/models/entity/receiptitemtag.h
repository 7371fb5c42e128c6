#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A menu tag put on a receipt item; taking it off keeps the row with `deleted_at`.
class ReceiptItemTag : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, receipt_item_uuid, setReceiptItemUuid)
    ENTITY_PROPERTY(QString, menu_tag_uuid, setMenuTagUuid)
    ENTITY_PROPERTY(QString, name, setName)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

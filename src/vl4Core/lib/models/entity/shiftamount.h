#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// The cash of one legal entity counted when a shift was opened ("created") or closed ("closed").
class ShiftAmount : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, shift_uuid, setShiftUuid)
    ENTITY_PROPERTY(int, legal_entity_id, setLegalEntityId)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY_UNSTORED(int, amount, setAmount)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QString>

// A client's progress on one n+1 promotion.
class NPlusOneToClient : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, discount_uuid, setDiscountUuid)
    ENTITY_PROPERTY(QString, client_uuid, setClientUuid)
    ENTITY_PROPERTY_UNSTORED(double, total_quantity, setTotalQuantity)
    ENTITY_PROPERTY_UNSTORED(double, remain_quantity, setRemainQuantity)
    ENTITY_PROPERTY(QString, deleted_at, setDeletedAt)

public:
    QString tableName() const override;

    // The same record in the same revision; the quantities are not compared.
    bool operator==(const NPlusOneToClient &other) const;
};

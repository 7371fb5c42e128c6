#pragma once

#include "models/entity/syncentityv3.h"

#include <QString>

// One buyer age check made for an order through the outside identity service, with the
// service's answer as it came. Written once, never updated.
class MaxLog : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    // 0 until stored: written as NULL, so the database numbers the row.
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, order_uuid, setOrderUuid)
    ENTITY_PROPERTY(QString, request_id, setRequestId)
    ENTITY_PROPERTY(QString, sign, setSign)
    ENTITY_PROPERTY(QString, session_id, setSessionId)
    ENTITY_PROPERTY_UNSTORED(bool, is_adult, setIsAdult)
    ENTITY_PROPERTY_UNSTORED(bool, response_is_ok, setResponseIsOk)
    ENTITY_PROPERTY(QString, response_body, setResponseBody)

public:
    QString tableName() const override;
};

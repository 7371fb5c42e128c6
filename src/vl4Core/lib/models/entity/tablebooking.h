#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A booking of one or more tables for a party of guests.
class TableBooking : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, order_uuid, setOrderUuid)
    ENTITY_PROPERTY(int, number_guests, setNumberGuests)
    ENTITY_PROPERTY(QString, start_at, setStartAt)
    ENTITY_PROPERTY(QString, end_at, setEndAt)
    ENTITY_PROPERTY(int, min_order_amount, setMinOrderAmount)
    ENTITY_PROPERTY(QString, phone_number, setPhoneNumber)
    ENTITY_PROPERTY(QString, name, setName)
    ENTITY_PROPERTY(QString, comment, setComment)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

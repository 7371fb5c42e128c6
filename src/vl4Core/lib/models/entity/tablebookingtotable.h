#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// The link between a booking and one booked table.
class TableBookingToTable : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(QString, uuid, setUuid)
    ENTITY_PROPERTY(QString, table_booking_uuid, setTableBookingUuid)
    ENTITY_PROPERTY(QString, table_uuid, setTableUuid)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;
};

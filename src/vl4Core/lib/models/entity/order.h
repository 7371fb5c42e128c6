#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// One order, taken at a table or coming as a delivery.
// Money in kopecks; discount_base_percent in hundredths of a percent (1050 is 10.5 %).
class Order : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, table_uuid, setTableUuid)
    ENTITY_PROPERTY(QString, shift_uuid, setShiftUuid)
    ENTITY_PROPERTY(QString, client_uuid, setClientUuid)
    ENTITY_PROPERTY(QString, number, setNumber)
    ENTITY_PROPERTY(QDateTime, closed_at, setClosedAt)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(int, discount_id, setDiscountId)
    ENTITY_PROPERTY(int, discount_base_sum, setDiscountBaseSum)
    ENTITY_PROPERTY(int, discount_base_percent, setDiscountBasePercent)
    ENTITY_PROPERTY(QString, comment, setComment)
    ENTITY_PROPERTY_UNSTORED(int, number_guests, setNumberGuests)
    ENTITY_PROPERTY_UNSTORED(bool, is_paid, setIsPaid)
    ENTITY_PROPERTY_UNSTORED(bool, is_closed, setIsClosed)
    ENTITY_PROPERTY_UNSTORED(bool, is_shipped, setIsShipped)
    ENTITY_PROPERTY_UNSTORED(bool, is_delivery, setIsDelivery)
    ENTITY_PROPERTY_UNSTORED(bool, is_printed_predcheck, setIsPrintedPredcheck)
    ENTITY_PROPERTY(QString, status, setStatus)
    ENTITY_PROPERTY(QString, source, setSource)
    ENTITY_PROPERTY(QString, source_type, setSourceType)

public:
    // A keyword of SQL: statements built from it must quote it.
    QString tableName() const override;

    // Texts by content, date-times as instants; `updated_at` and the changed mask are left out,
    // so callers that care about a new revision compare `updated_at` themselves.
    bool operator==(const Order &other) const;

    // An order handed over to the guest ("given") must not go back to "packaged" when a
    // late change from another terminal arrives.
    bool isGivenToPackaged(const QString &newStatus) const;
};

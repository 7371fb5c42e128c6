/*
 * Declares a record whose fields are reflected properties, so the base class can map them to SQL
 * columns and JSON keys without code here.
 */
#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A cash movement booked against a shift; received from the hub only.
class ShiftTransaction : public SyncEntityV3
{
    // A property's position is its bit in changed_mask: id is 0 and deleted_at is 11, so
    // reordering moves the bits. A zero amount is written as 0, a zero finance_category_id as
    // NULL.
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, shift_uuid, setShiftUuid)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY(int, finance_category_id, setFinanceCategoryId)
    ENTITY_PROPERTY_UNSTORED(bool, is_fiscal, setIsFiscal)
    ENTITY_PROPERTY_UNSTORED(int, amount, setAmount)
    ENTITY_PROPERTY(QString, comment, setComment)
    ENTITY_PROPERTY_UNSTORED(int, legal_entity_id, setLegalEntityId)
    ENTITY_PROPERTY_UNSTORED(int, created_by, setCreatedBy)
    ENTITY_PROPERTY_UNSTORED(int, payment_type_id, setPaymentTypeId)
    ENTITY_PROPERTY(QDateTime, processed_at, setProcessedAt)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;

    // The same movement in the same revision.
    bool operator==(const ShiftTransaction &other) const;
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A general shift of the point or a waiter's personal shift inside it.
class Shift : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, parent_uuid, setParentUuid)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY(QString, created_comment, setCreatedComment)
    ENTITY_PROPERTY(QString, closed_comment, setClosedComment)
    ENTITY_PROPERTY_UNSTORED(int, created_amount, setCreatedAmount)
    ENTITY_PROPERTY_UNSTORED(int, closed_amount, setClosedAmount)
    ENTITY_PROPERTY_UNSTORED(int, number, setNumber)
    ENTITY_PROPERTY_UNSTORED(int, user_id, setUserId)
    ENTITY_PROPERTY_UNSTORED(bool, is_fiscal, setIsFiscal)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, closed_at, setClosedAt)

public:
    QString tableName() const override;

    // All properties, the uuid and both times; the changed mask is left out.
    bool operator==(const Shift &other) const;

    bool isOpen() const;
    // 0 while open under 22 hours (and whenever closed), 1 from 22 hours, 2 from a full day.
    int openDurationLevel(const QDateTime &now) const;
};

#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// A keg of a drink poured on tap; used_quantity grows with every sale poured from it.
class Keg : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY_UNSTORED(int, menu_id, setMenuId)
    ENTITY_PROPERTY_UNSTORED(int, nomenclature_id, setNomenclatureId)
    ENTITY_PROPERTY_UNSTORED(double, quantity, setQuantity)
    ENTITY_PROPERTY_UNSTORED(double, used_quantity, setUsedQuantity)
    ENTITY_PROPERTY(QString, tap_id, setTapId)
    ENTITY_PROPERTY(QString, markcode, setMarkcode)
    ENTITY_PROPERTY(QString, rr_status, setRrStatus)
    ENTITY_PROPERTY(QString, rr_description, setRrDescription)
    ENTITY_PROPERTY(QDateTime, produced_at, setProducedAt)
    ENTITY_PROPERTY(QDateTime, opened_at, setOpenedAt)
    ENTITY_PROPERTY(QDateTime, expired_at, setExpiredAt)
    ENTITY_PROPERTY(QDateTime, rotted_at, setRottedAt)
    ENTITY_PROPERTY_UNSTORED(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;

    // Sets the opening, expiry and spoilage dates together, each marked changed: the keg expires at
    // the end of the terminal's local day of expiredAt, and an opened keg spoils rottedDays after
    // its opening (no spoilage date without an opening or with no days).
    void setOpenedAt(const QDateTime &openedAt, const QDateTime &expiredAt, int rottedDays);
};

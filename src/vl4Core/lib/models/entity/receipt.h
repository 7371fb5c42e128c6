#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// One receipt of an order, issued on behalf of one legal entity.
// Money in kopecks; discount_base_percent in hundredths of a percent.
class Receipt : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, legal_entity_uuid, setLegalEntityUuid)
    ENTITY_PROPERTY(QString, taxation, setTaxation)
    ENTITY_PROPERTY(QString, shift_uuid, setShiftUuid)
    ENTITY_PROPERTY(QString, order_uuid, setOrderUuid)
    ENTITY_PROPERTY(QString, return_uuid, setReturnUuid)
    ENTITY_PROPERTY_UNSTORED(int, total_amount, setTotalAmount)
    ENTITY_PROPERTY_UNSTORED(int, reset_amount, setResetAmount)
    ENTITY_PROPERTY_UNSTORED(int, discount_base_sum, setDiscountBaseSum)
    ENTITY_PROPERTY_UNSTORED(int, discount_base_percent, setDiscountBasePercent)
    ENTITY_PROPERTY_UNSTORED(int, discount_amount, setDiscountAmount)
    ENTITY_PROPERTY_UNSTORED(int, service_fee_amount, setServiceFeeAmount)
    ENTITY_PROPERTY(int, discount_id, setDiscountId)
    ENTITY_PROPERTY(QString, type, setType)
    ENTITY_PROPERTY(bool, is_paid, setIsPaid)
    ENTITY_PROPERTY(bool, is_fiscal, setIsFiscal)
    ENTITY_PROPERTY(bool, is_printed, setIsPrinted)
    ENTITY_PROPERTY(bool, waiting_correction, setWaitingCorrection)
    ENTITY_PROPERTY(int, created_by, setCreatedBy)
    ENTITY_PROPERTY(QDateTime, closed_at, setClosedAt)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;

    // Texts by content, date-times as instants; `updated_at` and the changed mask are left out,
    // so a receipt whose only change is a new `updated_at` is not written again.
    bool operator==(const Receipt &other) const;
};

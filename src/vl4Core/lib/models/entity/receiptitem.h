#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// One line of a receipt: one menu position sold in an order.
// Money in kopecks; quantity is fractional for goods sold by weight or volume;
// discount_base_percent is a double holding hundredths of a percent (1050.0 is 10.5 %).
class ReceiptItem : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, receipt_uuid, setReceiptUuid)
    ENTITY_PROPERTY(int, menu_id, setMenuId)
    ENTITY_PROPERTY(QString, nomenclature_uuid, setNomenclatureUuid)
    ENTITY_PROPERTY_UNSTORED(int, menu_price, setMenuPrice)
    ENTITY_PROPERTY_UNSTORED(int, price, setPrice)
    ENTITY_PROPERTY_UNSTORED(int, min_price, setMinPrice)
    ENTITY_PROPERTY(int, discount_id, setDiscountId)
    ENTITY_PROPERTY(QString, discount_uuid, setDiscountUuid)
    ENTITY_PROPERTY_UNSTORED(int, discount_amount, setDiscountAmount)
    ENTITY_PROPERTY_UNSTORED(int, discount_receipt, setDiscountReceipt)
    ENTITY_PROPERTY_UNSTORED(int, service_fee_amount, setServiceFeeAmount)
    ENTITY_PROPERTY_UNSTORED(double, quantity, setQuantity)
    ENTITY_PROPERTY_UNSTORED(int, expense_bonus, setExpenseBonus)
    ENTITY_PROPERTY_UNSTORED(int, total, setTotal)
    ENTITY_PROPERTY_UNSTORED(int, replenishment_bonus, setReplenishmentBonus)
    ENTITY_PROPERTY_UNSTORED(int, created_by, setCreatedBy)
    ENTITY_PROPERTY_UNSTORED(int, discount_base_sum, setDiscountBaseSum)
    ENTITY_PROPERTY_UNSTORED(double, discount_base_percent, setDiscountBasePercent)
    ENTITY_PROPERTY_UNSTORED(bool, in_work, setInWork)
    ENTITY_PROPERTY_UNSTORED(bool, is_recipe_change, setIsRecipeChange)
    ENTITY_PROPERTY(int, recipe_id, setRecipeId)
    ENTITY_PROPERTY_UNSTORED(int, recipe_price, setRecipePrice)
    ENTITY_PROPERTY(QString, discount_parent_receipt_item_uuid, setDiscountParentReceiptItemUuid)
    ENTITY_PROPERTY(QString, status, setStatus)
    ENTITY_PROPERTY(QString, return_uuid, setReturnUuid)
    ENTITY_PROPERTY(QString, markcode, setMarkcode)
    ENTITY_PROPERTY(QString, rr_status, setRrStatus)
    ENTITY_PROPERTY(QString, rr_description, setRrDescription)
    ENTITY_PROPERTY(QString, lmchz_status, setLmchzStatus)
    ENTITY_PROPERTY(QString, lmchz_description, setLmchzDescription)
    ENTITY_PROPERTY(QString, oism_status, setOismStatus)
    ENTITY_PROPERTY(QString, oism_description, setOismDescription)
    ENTITY_PROPERTY(QString, egais_status, setEgaisStatus)
    ENTITY_PROPERTY(QString, egais_description, setEgaisDescription)
    ENTITY_PROPERTY(QString, tspiot_status, setTspiotStatus)
    ENTITY_PROPERTY(QString, tspiot_description, setTspiotDescription)
    ENTITY_PROPERTY(QString, comment, setComment)
    ENTITY_PROPERTY(QString, warehouse_writeoff_reason_uuid, setWarehouseWriteoffReasonUuid)
    ENTITY_PROPERTY_UNSTORED(bool, is_writeoff, setIsWriteoff)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)

public:
    QString tableName() const override;

    // Every property but `updated_at`; the quantities compare exactly (NaN equals nothing).
    bool operator==(const ReceiptItem &other) const;

    // Takes over the marking code and the results of its checks (egais excluded) through
    // the setters, so the copy is journalled even where a value did not change.
    void copyMarking(const ReceiptItem &other);
};

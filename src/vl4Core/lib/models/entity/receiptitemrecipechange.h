#pragma once

#include "models/entity/syncentityv3.h"

#include <QDateTime>
#include <QString>

// One modifier recorded on a receipt item: a chosen recipe change option with its quantity and
// money, or the removal of one ingredient of the item's recipe.
class ReceiptItemRecipeChange : public SyncEntityV3
{
    Q_GADGET
    ENTITY_REFLECTION
    ENTITY_PROPERTY(int, id, setId)
    ENTITY_PROPERTY(QString, receipt_item_uuid, setReceiptItemUuid)
    ENTITY_PROPERTY_UNSTORED(int, base_price, setBasePrice)
    ENTITY_PROPERTY_UNSTORED(int, price, setPrice)
    ENTITY_PROPERTY_UNSTORED(int, discount_amount, setDiscountAmount)
    ENTITY_PROPERTY_UNSTORED(int, total, setTotal)
    ENTITY_PROPERTY(int, recipe_change_to_id, setRecipeChangeToId)
    ENTITY_PROPERTY_UNSTORED(int, discount_receipt_amount, setDiscountReceiptAmount)
    ENTITY_PROPERTY_UNSTORED(int, service_fee_amount, setServiceFeeAmount)
    ENTITY_PROPERTY_UNSTORED(double, step_quantity, setStepQuantity)
    ENTITY_PROPERTY_UNSTORED(double, quantity, setQuantity)
    ENTITY_PROPERTY_UNSTORED(bool, is_removed, setIsRemoved)
    ENTITY_PROPERTY(QString, removed_nomenclature_uuid, setRemovedNomenclatureUuid)
    ENTITY_PROPERTY(QString, removed_nomenclature_recipe_uuid, setRemovedNomenclatureRecipeUuid)
    ENTITY_PROPERTY(QDateTime, deleted_at, setDeletedAt)
public:
    QString tableName() const override { return QStringLiteral("receipt_item_recipe_change"); }
};

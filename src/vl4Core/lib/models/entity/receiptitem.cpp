#include "models/entity/receiptitem.h"

QString ReceiptItem::tableName() const
{
    return QStringLiteral("receipt_item");
}

bool ReceiptItem::operator==(const ReceiptItem &other) const
{
    return uuid() == other.uuid() && created_at() == other.created_at()
        && id() == other.id()
        && receipt_uuid() == other.receipt_uuid()
        && menu_id() == other.menu_id()
        && nomenclature_uuid() == other.nomenclature_uuid()
        && menu_price() == other.menu_price()
        && price() == other.price()
        && min_price() == other.min_price()
        && discount_id() == other.discount_id()
        && discount_uuid() == other.discount_uuid()
        && discount_amount() == other.discount_amount()
        && discount_receipt() == other.discount_receipt()
        && service_fee_amount() == other.service_fee_amount()
        && quantity() == other.quantity()
        && expense_bonus() == other.expense_bonus()
        && total() == other.total()
        && replenishment_bonus() == other.replenishment_bonus()
        && created_by() == other.created_by()
        && discount_base_sum() == other.discount_base_sum()
        && discount_base_percent() == other.discount_base_percent()
        && in_work() == other.in_work()
        && is_recipe_change() == other.is_recipe_change()
        && recipe_id() == other.recipe_id()
        && recipe_price() == other.recipe_price()
        && discount_parent_receipt_item_uuid() == other.discount_parent_receipt_item_uuid()
        && status() == other.status()
        && return_uuid() == other.return_uuid()
        && markcode() == other.markcode()
        && rr_status() == other.rr_status()
        && rr_description() == other.rr_description()
        && lmchz_status() == other.lmchz_status()
        && lmchz_description() == other.lmchz_description()
        && oism_status() == other.oism_status()
        && oism_description() == other.oism_description()
        && egais_status() == other.egais_status()
        && egais_description() == other.egais_description()
        && tspiot_status() == other.tspiot_status()
        && tspiot_description() == other.tspiot_description()
        && comment() == other.comment()
        && warehouse_writeoff_reason_uuid() == other.warehouse_writeoff_reason_uuid()
        && is_writeoff() == other.is_writeoff()
        && deleted_at() == other.deleted_at();
}

void ReceiptItem::copyMarking(const ReceiptItem &other)
{
    setMarkcode(other.markcode());
    setRrStatus(other.rr_status());
    setRrDescription(other.rr_description());
    setLmchzStatus(other.lmchz_status());
    setLmchzDescription(other.lmchz_description());
    setOismStatus(other.oism_status());
    setOismDescription(other.oism_description());
    setTspiotStatus(other.tspiot_status());
    setTspiotDescription(other.tspiot_description());
}

#include "models/entity/receipt.h"

QString Receipt::tableName() const
{
    return QStringLiteral("receipt");
}

bool Receipt::operator==(const Receipt &other) const
{
    return uuid() == other.uuid() && created_at() == other.created_at()
        && id() == other.id()
        && legal_entity_uuid() == other.legal_entity_uuid()
        && taxation() == other.taxation()
        && shift_uuid() == other.shift_uuid()
        && order_uuid() == other.order_uuid()
        && return_uuid() == other.return_uuid()
        && total_amount() == other.total_amount()
        && reset_amount() == other.reset_amount()
        && discount_base_sum() == other.discount_base_sum()
        && discount_base_percent() == other.discount_base_percent()
        && discount_amount() == other.discount_amount()
        && service_fee_amount() == other.service_fee_amount()
        && discount_id() == other.discount_id()
        && type() == other.type()
        && is_paid() == other.is_paid()
        && is_fiscal() == other.is_fiscal()
        && is_printed() == other.is_printed()
        && waiting_correction() == other.waiting_correction()
        && created_by() == other.created_by()
        && closed_at() == other.closed_at()
        && deleted_at() == other.deleted_at();
}

#include "models/entity/order.h"

QString Order::tableName() const
{
    return QStringLiteral("order");
}

bool Order::operator==(const Order &other) const
{
    return uuid() == other.uuid() && created_at() == other.created_at()
        && id() == other.id()
        && table_uuid() == other.table_uuid()
        && shift_uuid() == other.shift_uuid()
        && client_uuid() == other.client_uuid()
        && number() == other.number()
        && closed_at() == other.closed_at()
        && deleted_at() == other.deleted_at()
        && created_by() == other.created_by()
        && discount_id() == other.discount_id()
        && discount_base_sum() == other.discount_base_sum()
        && discount_base_percent() == other.discount_base_percent()
        && comment() == other.comment()
        && number_guests() == other.number_guests()
        && is_paid() == other.is_paid()
        && is_closed() == other.is_closed()
        && is_shipped() == other.is_shipped()
        && is_delivery() == other.is_delivery()
        && is_printed_predcheck() == other.is_printed_predcheck()
        && status() == other.status()
        && source() == other.source()
        && source_type() == other.source_type();
}

bool Order::isGivenToPackaged(const QString &newStatus) const
{
    return status() == QLatin1String("given") && newStatus == QLatin1String("packaged");
}

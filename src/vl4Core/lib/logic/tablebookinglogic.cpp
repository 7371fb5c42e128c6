#include "logic/tablebookinglogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

TableBookingLogic::TableBookingLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<TableBooking> TableBookingLogic::tableBooking() const
{
    return LogicQuery::first<TableBooking>(QStringLiteral(" SELECT tb.*  FROM table_booking tb  WHERE tb.uuid = ?"),
                                          {sqlText(m_uuid)});
}

QFuture<QList<TableBookingToTable>> TableBookingLogic::tableBookingsToTable() const
{
    return LogicQuery::list<TableBookingToTable>(
        QStringLiteral(" SELECT * from `table_booking_to_table` WHERE  table_booking_uuid = ? AND deleted_at IS NULL"),
        {sqlText(m_uuid)});
}

#include "models/entity/tablebookingtotable.h"

QString TableBookingToTable::tableName() const
{
    return QStringLiteral("table_booking_to_table");
}

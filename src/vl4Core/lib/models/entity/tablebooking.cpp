#include "models/entity/tablebooking.h"

QString TableBooking::tableName() const
{
    return QStringLiteral("table_booking");
}

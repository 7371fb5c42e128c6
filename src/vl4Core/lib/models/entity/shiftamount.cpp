#include "models/entity/shiftamount.h"

QString ShiftAmount::tableName() const
{
    return QStringLiteral("shift_amount");
}

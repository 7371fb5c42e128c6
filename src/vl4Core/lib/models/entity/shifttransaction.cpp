/*
 * Names the record's table and compares two records by uuid and update time alone.
 */
#include "models/entity/shifttransaction.h"

QString ShiftTransaction::tableName() const
{
    return QStringLiteral("shift_transaction");
}

bool ShiftTransaction::operator==(const ShiftTransaction &other) const
{
    return uuid() == other.uuid() && updated_at() == other.updated_at();
}

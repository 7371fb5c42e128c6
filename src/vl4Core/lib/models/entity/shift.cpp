#include "models/entity/shift.h"

QString Shift::tableName() const
{
    return QStringLiteral("shift");
}

bool Shift::operator==(const Shift &other) const
{
    return uuid() == other.uuid() && created_at() == other.created_at() && updated_at() == other.updated_at()
        && id() == other.id()
        && parent_uuid() == other.parent_uuid()
        && type() == other.type()
        && created_comment() == other.created_comment()
        && closed_comment() == other.closed_comment()
        && created_amount() == other.created_amount()
        && closed_amount() == other.closed_amount()
        && number() == other.number()
        && user_id() == other.user_id()
        && is_fiscal() == other.is_fiscal()
        && created_by() == other.created_by()
        && closed_at() == other.closed_at();
}

bool Shift::isOpen() const
{
    return created_at().isValid() && !closed_at().isValid();
}

int Shift::openDurationLevel(const QDateTime &now) const
{
    if (!isOpen())
        return 0;
    constexpr qint64 alertSeconds = 22 * 3600;
    constexpr qint64 daySeconds = 24 * 3600;
    const qint64 openSeconds = created_at().secsTo(now);
    if (openSeconds >= daySeconds)
        return 2;
    if (openSeconds >= alertSeconds)
        return 1;
    return 0;
}

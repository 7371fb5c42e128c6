#pragma once

#include "models/entity/shiftamount.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the opening and closing of the general shift share: the cash counted per legal entity, and
// the dates they are given.
namespace ShiftCash {

// One row per object element of the balance, in order ("legal_entity_id", "amount" in kopecks; a
// missing or malformed value counts as 0); other elements are skipped. `total` receives the sum of
// the amounts. Throws TextException(refusal, ...) when that sum leaves the range of a stored amount.
QList<ShiftAmount> rows(const QJsonArray &balance, const QString &shiftUuid, const QString &type,
                        const QString &refusal, int *total);

// A date argument given as ISO-8601 text. An absent key means now; a present one that does not read
// as a date leaves `malformed` set, so the flow can refuse it instead of storing no date.
struct DateArgument
{
    QDateTime value;
    bool malformed = false;
};
DateArgument isoDate(const QJsonObject &args, const QString &key);
// The same, reading ISO-8601 text or a positive number of seconds since the epoch.
DateArgument isoOrEpochDate(const QJsonObject &args, const QString &key);

} // namespace ShiftCash

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates are stored as ISO-8601 text with milliseconds; older rows and peers may still carry
// seconds since the epoch, so every reader accepts both forms.

// Empty text: unset. ISO-8601 with milliseconds when it parses. Otherwise, when the whole text is a
// decimal integer greater than 0, that many seconds after the epoch in UTC. Anything else: unset.
QDateTime parseDateTime(const QString &text);

// For values from an SQL row or a JSON object: the ISO form when it parses; a number (a fraction is
// dropped) greater than 0 as seconds after the epoch in UTC; anything else, including text that is
// not a number such as "2024-05-01 10:20:30" when the platform does not read it as ISO, unset.
QDateTime variantToDateTime(const QVariant &value);

// The stored form: "2024-03-05T14:07:09.042Z" for UTC, with the signed offset for an offset value;
// empty text for an unset date-time.
QString dateTimeToIsoText(const QDateTime &dateTime);

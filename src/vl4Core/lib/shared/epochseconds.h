#pragma once

#include <QVariant>

// Seconds since the epoch of one SQL value read as text: the empty text gives 0, ISO-8601 with
// milliseconds its instant (UTC), any other text its number truncated toward zero, a text that is
// no number 0.
qint64 variantToEpochSeconds(const QVariant &value);

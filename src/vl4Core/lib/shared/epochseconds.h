#pragma once

#include <QString>
#include <QVariant>

// Seconds since the epoch of a time written as text, as the point database and the terminals keep
// and send times: the empty text gives 0, ISO-8601 (with or without milliseconds) its instant, any
// other text its number truncated toward zero. A text that is no number, or a number no time can
// be (infinite, not a number, beyond the 64-bit range), gives 0.
qint64 textToEpochSeconds(const QString &text);

// The same for one SQL value read as text.
qint64 variantToEpochSeconds(const QVariant &value);

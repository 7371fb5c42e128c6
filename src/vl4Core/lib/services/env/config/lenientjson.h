#pragma once

#include <QJsonValue>

// Readers for configuration values that arrive from several producers (hub, back end,
// hand-edited rows) and so come as strings, numbers or booleans for the same key.

// "1" and "true" (exactly), a whole non-zero number or the boolean true read as true.
bool lenientBool(const QJsonValue &value, bool fallback);

// A decimal string or a whole number; anything else gives the fallback.
int lenientInt(const QJsonValue &value, int fallback);

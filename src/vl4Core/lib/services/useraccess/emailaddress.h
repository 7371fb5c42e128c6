#pragma once

#include <QString>

// A plausible e-mail address: a dotted local part of at most 64 bytes, a
// domain of hyphenated labels, 254 bytes in all.
bool isValidEmailAddress(const QString& text);

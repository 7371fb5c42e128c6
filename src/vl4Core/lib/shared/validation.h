#pragma once

#include <QJsonObject>
#include <QString>

// The value under the key as an int, whatever JSON type holds it; 0 when the key is missing or the
// value does not convert.
int jsonInt(const QJsonObject &object, const QString &key);

// The texts are the same once blanks are trimmed from both ends, regardless of letter case.
bool equalTrimmed(const QString &a, const QString &b);

#pragma once

#include <QJsonObject>
#include <QString>

// Replaces a non-empty secret under `key` by "***"; an empty one stays empty so that
// a log still tells an unset secret from a set one.
void maskSecret(QJsonObject &json, const QString &key);

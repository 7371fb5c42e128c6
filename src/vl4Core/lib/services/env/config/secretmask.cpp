#include "services/env/config/secretmask.h"

#include <QJsonValue>

void maskSecret(QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty()))
        return;
    json.insert(key, QStringLiteral("***"));
}

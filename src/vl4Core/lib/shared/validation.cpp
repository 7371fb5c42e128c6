#include "shared/validation.h"

#include <QVariant>

int jsonInt(const QJsonObject &object, const QString &key)
{
    bool ok = false;
    const int value = object.value(key).toVariant().toInt(&ok);
    return ok ? value : 0;
}

bool equalTrimmed(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

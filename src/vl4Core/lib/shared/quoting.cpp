#include "shared/quoting.h"

#include <QDebug>
#include <QJsonValue>

namespace Quoting {

QString debugQuoted(const QString &text)
{
    QString out;
    QDebug(&out).nospace() << text;
    return out;
}

QString textArgument(const QJsonObject &args, const QString &key, const QString &fallback)
{
    const QJsonValue value = args.value(key);
    return value.isString() ? value.toString() : fallback;
}

} // namespace Quoting

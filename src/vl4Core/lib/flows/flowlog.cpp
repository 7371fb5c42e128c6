#include "flows/flowlog.h"

#include "shared/maskedargs.h"

#include <QDebug>

namespace FlowLog {

QString request(const QString &key, const QJsonObject &args)
{
    constexpr qsizetype argsLimitBytes = 1024;
    QString text;
    QDebug(&text).nospace() << "[FLOW] name=" << key
                            << " args=" << MaskedArgs::text(args, argsLimitBytes);
    return text;
}

} // namespace FlowLog

/*
 * Hands sync records to the application's log writer and makes random UUID text, without braces,
 * for new ids.
 */
#include "services/syncdb/local/synclog.h"

#include "services/logs/writelog.h"

#include <QUuid>

namespace LocalSync {

void writeSyncLog(const QString &source, int level, const char *function, const QString &text)
{
    writeLog(text, source, QString::fromLatin1(function), 0, level);
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace LocalSync

#pragma once

#include <QDebug>
#include <QString>

// What the hub, the link and the service share to write their records and to name new messages.
namespace LocalSync {

// Fixed pieces stand as written, text values in double quotes, numbers bare, lists as QList("a", "b").
template<typename... Pieces>
QString logText(const Pieces &...pieces)
{
    QString text;
    QDebug stream(&text);
    stream.nospace();
    (stream << ... << pieces);
    return text;
}

// One record of the given source file, function and level.
void writeSyncLog(const QString &source, int level, const char *function, const QString &text);

// A fresh id for a node instance, an epoch, a request or a snapshot.
QString newUuid();

} // namespace LocalSync

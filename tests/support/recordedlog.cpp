#include "recordedlog.h"

#include "services/logs/writelog.h"

#include <QMutex>

namespace {

QMutex &recordsLock()
{
    static QMutex lock;
    return lock;
}

QStringList &records()
{
    static QStringList list;
    return list;
}

} // namespace

RecordedLog::RecordedLog()
{
    clear();
    setLogSink([](const QString &text, const QString &, const QString &, int, int) {
        QMutexLocker locker(&recordsLock());
        records().append(text);
    });
}

RecordedLog::~RecordedLog()
{
    setLogSink({});
}

QStringList RecordedLog::lines() const
{
    QMutexLocker locker(&recordsLock());
    return records();
}

int RecordedLog::count(const QString &fragment) const
{
    QMutexLocker locker(&recordsLock());
    int found = 0;
    for (const QString &line : std::as_const(records()))
        found += line.contains(fragment) ? 1 : 0;
    return found;
}

void RecordedLog::clear()
{
    QMutexLocker locker(&recordsLock());
    records().clear();
}

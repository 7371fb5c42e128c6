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

// The level of each record, in the order of records().
QList<int> &levels()
{
    static QList<int> list;
    return list;
}

} // namespace

RecordedLog::RecordedLog()
{
    clear();
    setLogSink([](const QString &text, const QString &, const QString &, int, int level) {
        QMutexLocker locker(&recordsLock());
        records().append(text);
        levels().append(level);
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

int RecordedLog::count(const QString &fragment, int level) const
{
    QMutexLocker locker(&recordsLock());
    int found = 0;
    for (qsizetype i = 0; i < records().size(); ++i)
        found += levels().at(i) == level && records().at(i).contains(fragment) ? 1 : 0;
    return found;
}

void RecordedLog::clear()
{
    QMutexLocker locker(&recordsLock());
    records().clear();
    levels().clear();
}

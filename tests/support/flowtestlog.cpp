#include "flowtestlog.h"

#include "services/logs/writelog.h"

namespace TestSupport {

FlowTestLog::FlowTestLog()
{
    setLogSink([this](const QString &text, const QString &, const QString &, int, int level) {
        QMutexLocker locker(&m_mutex);
        m_records.append({text, level});
    });
}

FlowTestLog::~FlowTestLog()
{
    setLogSink({});
}

QList<FlowTestLog::Record> FlowTestLog::records(const QString &prefix) const
{
    QMutexLocker locker(&m_mutex);
    QList<Record> found;
    for (const Record &record : m_records)
        if (record.text.startsWith(prefix))
            found.append(record);
    return found;
}

} // namespace TestSupport

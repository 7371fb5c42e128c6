#pragma once

#include <QList>
#include <QMutex>
#include <QString>

namespace TestSupport {

// The records written through the log sink while it lives, with their levels, for tests of
// what flows log and at which level.
class FlowTestLog
{
public:
    struct Record
    {
        QString text;
        int level;
    };

    FlowTestLog();
    ~FlowTestLog();

    FlowTestLog(const FlowTestLog &) = delete;
    FlowTestLog &operator=(const FlowTestLog &) = delete;

    // The records whose text starts with `prefix`, in the order they were written.
    QList<Record> records(const QString &prefix) const;

private:
    mutable QMutex m_mutex;
    QList<Record> m_records;
};

} // namespace TestSupport

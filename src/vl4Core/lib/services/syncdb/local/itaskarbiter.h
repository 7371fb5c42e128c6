#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QString>

namespace LocalSync {

// The answer to a request to start (or cancel) a fiscal or print task.
struct TaskDecision
{
    // The task was in "new" and the requested change was written.
    bool taken = false;
    // The task row as it now stands; empty when there is no such task.
    QJsonObject row;
};

// Decides which terminal takes a fiscal or print task: of competing requests only the first finds the
// task in "new".
class ITaskArbiter
{
public:
    virtual ~ITaskArbiter() = default;
    virtual QFuture<TaskDecision> takeTask(const QString &table, const QJsonObject &change) = 0;
};

} // namespace LocalSync

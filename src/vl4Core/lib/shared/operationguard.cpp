#include "shared/operationguard.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

// The names of the operations running in the process. The lock is held only to look up, insert
// and remove a name, never while an operation runs.
struct RunningOperations
{
    QMutex mutex;
    QSet<QString> names;
};

RunningOperations &running()
{
    static RunningOperations operations;
    return operations;
}

} // namespace

OperationGuard::OperationGuard(QString name)
    : m_name(std::move(name))
{
    RunningOperations &operations = running();
    QMutexLocker locker(&operations.mutex);
    if (!operations.names.contains(m_name)) {
        operations.names.insert(m_name);
        m_acquired = true;
    }
}

OperationGuard::~OperationGuard()
{
    if (!m_acquired)
        return;
    RunningOperations &operations = running();
    QMutexLocker locker(&operations.mutex);
    operations.names.remove(m_name);
}

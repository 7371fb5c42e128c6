#pragma once

#include "models/recordlistmodel.h"

// What the print and fiscal task queues share: the whole table, last changed first, a lookup by
// uuid, and a purge of the tasks not changed for a number of days.
template<typename Task>
class TaskQueueModel : public RecordListModel<Task>
{
public:
    TaskQueueModel(const QString& tag, const QString& table, QObject* parent)
        : RecordListModel<Task>(tag, QStringLiteral("SELECT * FROM %1 ORDER BY updated_at DESC;").arg(table), parent),
          m_table(table)
    {
    }

protected:
    // The first task with exactly this uuid, or the empty task; safe from any thread.
    Task taskByUuid(const QString& uuid) const
    {
        return this->firstRow([&uuid](const Task& task) { return task.uuid() == uuid; });
    }

    QString purgeStatement(int day) const override
    {
        return QStringLiteral(" DELETE FROM %1  WHERE (").arg(m_table)
            + olderThanDaysCondition(QStringLiteral("updated_at"), day) + QStringLiteral(")");
    }

private:
    const QString m_table;
};

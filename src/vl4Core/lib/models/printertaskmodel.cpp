#include "models/printertaskmodel.h"

PrinterTaskModel::PrinterTaskModel(QObject* parent)
    : TaskQueueModel(QStringLiteral("PRINTERTASK"), QStringLiteral("printer_task"), parent)
{
}

QHash<int, QByteArray> PrinterTaskModel::roleNames() const
{
    return {{UuidRole, "uuid"},
            {TaskNameRole, "taskName"},
            {JsonTaskRole, "jsonTask"},
            {PrinterNameRole, "printerName"},
            {StatusRole, "status"},
            {AttemptsRole, "attempts"},
            {TerminalUserIdRole, "terminalUserId"},
            {IsCompletedRole, "isCompleted"},
            {ErrorMessageRole, "errorMessage"},
            {CompletedAtRole, "completedAt"},
            {CreatedByRole, "createdBy"},
            {CreatedAtRole, "createdAt"},
            {UpdatedAtRole, "updatedAt"}};
}

QVariant PrinterTaskModel::roleValue(const PrinterTask& task, int role) const
{
    switch (role) {
    case UuidRole:
        return task.uuid();
    case TaskNameRole:
        return task.name();
    case JsonTaskRole:
        return task.body();
    case PrinterNameRole:
        return task.printer_name();
    case StatusRole:
        return task.status();
    case AttemptsRole:
        return task.attempts();
    case TerminalUserIdRole:
        return task.terminal_user_id();
    case IsCompletedRole:
        return task.is_completed();
    case ErrorMessageRole:
        return task.error_message();
    case CompletedAtRole:
        return toSecsOrZero(task.completed_at());
    case CreatedByRole:
        return task.created_by();
    case CreatedAtRole:
        return toSecsOrZero(task.created_at());
    case UpdatedAtRole:
        return toSecsOrZero(task.updated_at());
    default:
        return {};
    }
}

PrinterTask PrinterTaskModel::printerTaskByUuid(const QString& uuid) const
{
    return taskByUuid(uuid);
}

QList<PrinterTask> PrinterTaskModel::failedTasks() const
{
    QReadLocker locker(&m_lock);
    QList<PrinterTask> failed;
    for (const PrinterTask& task : m_rows)
        if (!task.is_completed() && task.status() != QLatin1String("new") && task.status() != QLatin1String("in_progress"))
            failed.append(task);
    return failed;
}

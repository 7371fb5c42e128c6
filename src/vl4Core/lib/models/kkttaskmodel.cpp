#include "models/kkttaskmodel.h"

KktTaskModel::KktTaskModel(QObject* parent)
    : TaskQueueModel(QStringLiteral("KKTTASK"), QStringLiteral("kkt_task_raw"), parent)
{
}

QHash<int, QByteArray> KktTaskModel::roleNames() const
{
    return {{UuidRole, "uuid"},
            {KktUuidRole, "kktUuid"},
            {KktNameRole, "kktName"},
            {TaskNameRole, "taskName"},
            {JsonTaskRole, "jsonTask"},
            {JsonAnswerRole, "jsonAnswer"},
            {IsCompletedRole, "isCompleted"},
            {CanRepeatRole, "canRepeat"},
            {ErrorCodeRole, "errorCode"},
            {ErrorMessageRole, "errorMessage"},
            {CompletedAtRole, "completedAt"},
            {CreatedByRole, "createdBy"},
            {CreatedAtRole, "createdAt"},
            {UpdatedAtRole, "updatedAt"}};
}

QVariant KktTaskModel::roleValue(const KktTaskRaw& task, int role) const
{
    switch (role) {
    case UuidRole:
        return task.uuid();
    case KktUuidRole:
        return task.kkt_uuid();
    case KktNameRole:
        return task.kkt_name();
    case TaskNameRole:
        return task.name();
    case JsonTaskRole:
        return task.body();
    case JsonAnswerRole:
        return task.answer();
    case IsCompletedRole:
        return task.is_completed();
    case CanRepeatRole:
        return task.canRepeat();
    case ErrorCodeRole:
        return task.error_code();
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

KktTaskRaw KktTaskModel::kktTaskByUuid(const QString& uuid) const
{
    return taskByUuid(uuid);
}

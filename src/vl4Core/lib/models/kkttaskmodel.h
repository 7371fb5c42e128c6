#pragma once

#include "models/entity/kkttaskraw.h"
#include "models/taskqueuemodel.h"

#include <QHash>

// The tasks sent to the fiscal registers, last changed first.
class KktTaskModel : public TaskQueueModel<KktTaskRaw>
{
    Q_OBJECT
public:
    enum Roles {
        UuidRole = Qt::UserRole + 1,
        KktUuidRole,
        KktNameRole,
        TaskNameRole,
        JsonTaskRole,
        JsonAnswerRole,
        IsCompletedRole,
        CanRepeatRole,
        ErrorCodeRole,
        ErrorMessageRole,
        CompletedAtRole,
        CreatedByRole,
        CreatedAtRole,
        UpdatedAtRole,
    };

    explicit KktTaskModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first task with exactly this uuid, or the empty task.
    KktTaskRaw kktTaskByUuid(const QString& uuid) const;

protected:
    QVariant roleValue(const KktTaskRaw& task, int role) const override;
};

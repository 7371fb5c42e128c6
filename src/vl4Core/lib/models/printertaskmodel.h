#pragma once

#include "models/entity/printertask.h"
#include "models/taskqueuemodel.h"

#include <QHash>

// The print tasks, last changed first.
class PrinterTaskModel : public TaskQueueModel<PrinterTask>
{
    Q_OBJECT
public:
    enum Roles {
        UuidRole = Qt::UserRole + 1,
        TaskNameRole,
        JsonTaskRole,
        PrinterNameRole,
        StatusRole,
        AttemptsRole,
        TerminalUserIdRole,
        IsCompletedRole,
        ErrorMessageRole,
        CompletedAtRole,
        CreatedByRole,
        CreatedAtRole,
        UpdatedAtRole,
    };

    explicit PrinterTaskModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first task with exactly this uuid, or the empty task.
    PrinterTask printerTaskByUuid(const QString& uuid) const;
    // The tasks that are neither completed nor waiting or running, in row order.
    QList<PrinterTask> failedTasks() const;

protected:
    QVariant roleValue(const PrinterTask& task, int role) const override;
};

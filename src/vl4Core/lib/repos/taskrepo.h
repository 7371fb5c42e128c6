#pragma once

#include "models/entity/kkttask.h"
#include "models/entity/printertask.h"

#include <QFuture>
#include <QList>
#include <QString>

// Reads the fiscal-register and print task queues: the tasks of one status assigned to one terminal
// user, oldest first, and one task by its uuid.
class TaskRepo
{
public:
    TaskRepo() = delete;

    static QFuture<QList<KktTask>> selectKktTasks(int terminalUserId, const QString &status);
    static QFuture<QList<PrinterTask>> selectPrinterTasks(int terminalUserId, const QString &status);
    // A uuid without a row gives a record with an empty uuid.
    static QFuture<KktTask> selectKktTask(const QString &uuid);
    static QFuture<PrinterTask> selectPrinterTask(const QString &uuid);
};

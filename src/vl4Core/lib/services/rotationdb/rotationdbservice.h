#pragma once

#include "appcore/iservice.h"

#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

class AppEnv;

// Keeps the terminal's storage bounded. Once an hour, the first time an hour after run(), one pass
// deletes old and orphaned rows of the point database step by step, then log rows older than a day,
// then fiscal-register log files older than a day, and compacts both databases when enough of their
// pages are free. A step that fails beyond what it handles itself ends the pass, which is reported.
class RotationDBService : public IService
{
    Q_OBJECT
public:
    explicit RotationDBService(AppEnv *env, QObject *parent = nullptr);

    bool isTimerActive() const { return timer.isActive(); }
    int timerInterval() const { return timer.interval(); }

    // One whole pass, started now; its future ends with the pass, or with the failure that ended it
    // (already reported).
    QFuture<void> startPass();

    // Compacts the database when at least the threshold of its pages are free; reports only failures
    // and a done compaction. Runs on the calling thread, on the given connection.
    void vacuumIfNeeded(QSqlDatabase db, QString name);

public slots:
    void run() override;
    void stop() override;

private slots:
    void update();

private:
    QFuture<void> removeEntity();
    QFuture<void> removeLogs();
    QFuture<void> removeKktLogs();
    QFuture<void> vacuum();

    AppEnv *env;
    int logsRetentionDays = 1;
    int kktLogsRetentionDays = 1;
    int kktTasksRetentionDays = 3;
    int vacuumFreePagesThreshold = 4096;
    QTimer timer;
};

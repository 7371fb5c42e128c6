#pragma once

#include "services/logs/ilogservice.h"

#include <QJsonArray>
#include <QList>
#include <QTimer>

#include <atomic>

class VLAPI;

// The core's log service: while the terminal is online it sends the stored records that the back end
// has not received yet, every "period_push_ms", and marks them delivered. It starts and pauses with
// the online flag. One push at a time: a tick while a push still waits for its answer starts none.
class LogService : public ILogService
{
    Q_OBJECT
public:
    LogService(VLAPI *api, AppEnv *env, QObject *parent = nullptr);

    // The interval used when the configuration gives none that can be used.
    static constexpr int defaultPushPeriodMs = 30000;

    bool isPushing() const { return m_pushing; }
    bool isTimerActive() const { return timer.isActive(); }
    int timerInterval() const { return timer.interval(); }

public slots:
    void run() override;
    void stop() override;

private slots:
    void update();

private:
    struct Batch
    {
        QJsonArray records;
        QList<int> ids;
    };
    static Batch batchOf(QSqlQuery rows);
    QFuture<void> send(const Batch &batch);
    void pushFailed(const QString &message, const QString &description);

    VLAPI *api;
    QTimer timer;
    std::atomic<int> failureCount{0};
    bool m_pushing = false;
};

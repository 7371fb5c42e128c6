#include "shared/sql/guiwaitprobe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMetaObject>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

#include <sys/syscall.h>
#include <unistd.h>

namespace GuiWaitProbe {

namespace {

std::atomic<bool> g_enabled{false};
std::atomic<int> g_patienceMs{2000};
std::atomic<long> g_guiTid{0};
QMutex g_mutex;
QStringList g_blocked;

// The scheduler's state of the GUI thread: 'R' running, 'S' or 'D' asleep.
char guiThreadState()
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(g_guiTid.load()));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    // The state follows the closing parenthesis of the thread's name.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

} // namespace

void setEnabled(bool enabled)
{
    if (enabled) {
        g_guiTid = long(syscall(SYS_gettid));
        QMutexLocker locker(&g_mutex);
        g_blocked.clear();
    }
    g_enabled = enabled;
}

bool isEnabled()
{
    return g_enabled.load(std::memory_order_relaxed);
}

QStringList blockedStatements()
{
    QMutexLocker locker(&g_mutex);
    return g_blocked;
}

void setPatienceMs(int ms)
{
    g_patienceMs = ms;
}

void awaitGuiTurn(const QString &statement)
{
    if (!isEnabled())
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    auto turned = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(app, [turned]() { turned->release(); }, Qt::QueuedConnection);
    // A GUI thread busy with work of its own gets all the time it needs; one asleep past the
    // patience without taking its turn is waiting for something, this answer most likely.
    QDeadlineTimer asleepSince(g_patienceMs.load());
    while (!turned->tryAcquire(1, 50)) {
        if (guiThreadState() == 'R') {
            asleepSince.setRemainingTime(g_patienceMs.load());
            continue;
        }
        if (asleepSince.hasExpired()) {
            QMutexLocker locker(&g_mutex);
            g_blocked << statement;
            return;
        }
    }
}

} // namespace GuiWaitProbe

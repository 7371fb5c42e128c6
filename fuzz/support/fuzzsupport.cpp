#include "fuzzsupport.h"

#include "appdatahome.h"

#include "services/db/dbservice.h"
#include "services/logs/writelog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {

// Qt's own warnings would only slow the runs down; a fatal message still ends the run.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

[[noreturn]] void hang(const char *what)
{
    std::fprintf(stderr, "hang: %s did not come to rest\n", what);
    std::abort();
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// Copies every page of one database into another over SQLite's backup.
bool copyPages(sqlite3 *from, sqlite3 *to)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return false;
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return stepped == SQLITE_DONE && finished == SQLITE_OK;
}

} // namespace

void start(int *argc, char ***argv)
{
    static QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: its clean-up at exit would run after Qt's own globals (the SQL connections)
    // are gone.
    auto *app = new QCoreApplication(*argc, *argv);
    TestSupport::useDataHome(home.path());
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    app->setProperty("VERSION_CODE", QStringLiteral("144"));
    setApplicationNames(QStringLiteral("wt"));
    // FUZZ_LOG=1 prints the program's log, to follow what one input does.
    if (qEnvironmentVariableIsSet("FUZZ_LOG")) {
        setLogSink([](const QString &text, const QString &, const QString &function, int, int) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(function), qPrintable(text));
        });
        return;
    }
    qInstallMessageHandler(quietMessages);
    setLogSink([](const QString &, const QString &, const QString &, int, int) {});
    // A refused start of the database must never wait for a message box.
    DBService::setFailureReporter([](const QString &) {});
}

void setApplicationNames(const QString &shortName)
{
    QCoreApplication *app = QCoreApplication::instance();
    app->setProperty("SHORT_APP_NAME", shortName);
    app->setProperty("LONG_APP_NAME", shortName == QLatin1String("tr") ? QStringLiteral("cashier")
                                                                       : QStringLiteral("waiter"));
}

void settle(int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    int quietTurns = 0;
    while (quietTurns < 2) {
        if (deadline.hasExpired())
            hang("the event loop and the worker pool");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool idle = QThreadPool::globalInstance()->activeThreadCount() == 0;
        quietTurns = idle ? quietTurns + 1 : 0;
        // Never waitForDone: it ends every thread of the pool, and making them again for the next
        // input costs more than the input.
        if (!idle)
            QThread::usleep(200);
    }
}

void waitUntil(const std::function<bool()> &condition, const char *what, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            hang(what);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

QList<QByteArray> lines(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');
}

SavedDatabase::~SavedDatabase()
{
    sqlite3_close(static_cast<sqlite3 *>(m_pages));
}

void SavedDatabase::keep()
{
    sqlite3 *live = handleOf(QSqlDatabase::database());
    if (!m_pages && sqlite3_open(":memory:", reinterpret_cast<sqlite3 **>(&m_pages)) != SQLITE_OK)
        std::abort();
    if (!live || !copyPages(live, static_cast<sqlite3 *>(m_pages))) {
        std::fprintf(stderr, "the point database could not be kept\n");
        std::abort();
    }
}

void SavedDatabase::restore()
{
    sqlite3 *live = handleOf(QSqlDatabase::database());
    if (!m_pages || !live || !copyPages(static_cast<sqlite3 *>(m_pages), live)) {
        std::fprintf(stderr, "the point database could not be restored: %s\n", live ? sqlite3_errmsg(live) : "");
        std::abort();
    }
}

} // namespace Fuzz

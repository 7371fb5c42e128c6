#include "apptestcore.h"

#include "actions/ieditorderaction.h"
#include "appdatahome.h"
#include "flows/flowresult.h"
#include "heldpool.h"
#include "qmlappcore.h"
#include "recordedlog.h"
#include "services/syncdb/local/syncjournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QEventLoop>
#include <QJSEngine>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <utility>

AppTestCore::AppTestCore(QmlAppCore *core, const QString &dataHome, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_dataHome(dataHome)
{
}

AppTestCore::~AppTestCore()
{
    // A hold left at the end is let go, not waited for: a check may wait for a loop that no longer turns.
    releaseEditChecks();
    releaseWorkers();
}

QString AppTestCore::pointDbPath() const
{
    return TestSupport::pointDbPath(m_dataHome);
}

QJSValue AppTestCore::dispatch(const QString &name, const QJsonObject &args, int timeoutMs)
{
    QJSEngine *engine = qjsEngine(this);
    QJSValue answer = engine->newObject();
    QFuture<FlowResult> future = m_core->dispatch(name, args);
    QFutureWatcher<FlowResult> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!future.isFinished())
        loop.exec();
    if (!future.isFinished()) {
        answer.setProperty(QStringLiteral("ok"), false);
        answer.setProperty(QStringLiteral("message"), QStringLiteral("timeout"));
        return answer;
    }
    if (future.isCanceled() || future.resultCount() == 0) {
        answer.setProperty(QStringLiteral("ok"), false);
        answer.setProperty(QStringLiteral("message"), QStringLiteral("cancelled"));
        return answer;
    }
    const FlowResult result = future.result();
    answer.setProperty(QStringLiteral("ok"), !result.isFailure());
    answer.setProperty(QStringLiteral("message"), result.message());
    answer.setProperty(QStringLiteral("description"), result.description());
    QJSValue values = engine->newArray(result.result().size());
    for (int i = 0; i < result.result().size(); ++i)
        values.setProperty(i, engine->toScriptValue(result.result().at(i).toVariant()));
    answer.setProperty(QStringLiteral("result"), values);
    return answer;
}

QVariantList AppTestCore::sql(const QString &statement, const QVariantList &values)
{
    const QString connection = QStringLiteral("apptest-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    QVariantList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(pointDbPath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            rows.append(QVariantMap{{QStringLiteral("error"), db.lastError().text()}});
        } else {
            QSqlQuery query(db);
            query.prepare(statement);
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec()) {
                rows.append(QVariantMap{{QStringLiteral("error"), query.lastError().text()}});
            } else {
                while (query.next()) {
                    QVariantMap row;
                    const QSqlRecord record = query.record();
                    for (int i = 0; i < record.count(); ++i)
                        row.insert(record.fieldName(i), query.value(i));
                    rows.append(row);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

QJSValue AppTestCore::applyFromHub(const QString &table, const QJsonObject &body, int timeoutMs)
{
    if (!m_journal)
        m_journal = std::make_unique<LocalSync::SyncJournal>(m_core->appEnv());
    LocalSync::Change change;
    change.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    change.origin = QStringLiteral("hub-under-test");
    change.table = table;
    change.entity_uuid = body.value(QStringLiteral("uuid")).toString();
    change.body = body;
    change.updated_at = QDateTime::currentSecsSinceEpoch();
    QFuture<LocalSync::ApplyResult> applied =
        m_journal->apply({change}, LocalSync::Source::HubFeed, LocalSync::JournalPosition{QString(), -1}, -1);
    QDeadlineTimer deadline(timeoutMs);
    while (!applied.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QJSEngine *engine = qjsEngine(this);
    QJSValue answer = engine->newObject();
    const bool ok = applied.isFinished() && applied.resultCount() > 0;
    answer.setProperty(QStringLiteral("ok"), ok);
    QJSValue tables = engine->newArray();
    if (ok) {
        int i = 0;
        for (const QString &name : applied.result().changedTables)
            tables.setProperty(i++, name);
    }
    answer.setProperty(QStringLiteral("tables"), tables);
    return answer;
}

bool AppTestCore::waitFor(const QJSValue &predicate, int timeoutMs)
{
    QJSValue check = predicate;
    QDeadlineTimer deadline(timeoutMs);
    bool done = check.call().toBool();
    while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
        done = check.call().toBool();
    }
    return done;
}

bool AppTestCore::settle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    int quietTurns = 0;
    while (quietTurns < 2 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const bool idle = QThreadPool::globalInstance()->waitForDone(20);
        quietTurns = idle ? quietTurns + 1 : 0;
    }
    QCoreApplication::processEvents();
    return quietTurns >= 2;
}

bool AppTestCore::recordsLoaded()
{
    return !m_core->appEnv()->firstSync;
}

void AppTestCore::setRemoteDeadline(int ms)
{
    m_core->setRemoteDeadline(ms);
}

int AppTestCore::defaultRemoteDeadline() const
{
    return AppCore::RemoteDeadlineMs;
}

QString AppTestCore::environment(const QString &name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

namespace {

// The edits' own check pool.
struct EditCheck : IEditOrderAction
{
    using IEditOrderAction::checkThreads;
};

} // namespace

void AppTestCore::holdEditChecks()
{
    if (!m_heldEditChecks)
        m_heldEditChecks = std::make_unique<TestSupport::HeldPool>(EditCheck::checkThreads());
}

void AppTestCore::releaseEditChecks()
{
    if (m_heldEditChecks)
        std::exchange(m_heldEditChecks, nullptr)->letGo();
}

void AppTestCore::holdWorkers()
{
    if (!m_heldWorkers)
        m_heldWorkers = std::make_unique<TestSupport::HeldPool>();
}

void AppTestCore::releaseWorkers()
{
    if (m_heldWorkers)
        std::exchange(m_heldWorkers, nullptr)->letGo();
}

void AppTestCore::recordLog()
{
    if (m_log)
        m_log->clear();
    else
        m_log = std::make_unique<RecordedLog>();
}

int AppTestCore::logged(const QString &fragment) const
{
    return m_log ? m_log->count(fragment) : 0;
}

bool AppTestCore::settleEditChecks(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    bool ended = false;
    while (!ended && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ended = EditCheck::checkThreads()->waitForDone(20);
    }
    QCoreApplication::processEvents();
    return ended;
}

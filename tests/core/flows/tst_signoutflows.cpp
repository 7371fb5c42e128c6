/*
 * Checks the two flows that end a session, logging a user out and removing the database, by
 * creating them by key through FlowFactory and running them against fake services. The fakes share
 * one list, m_events, and append to it what they are asked, so a test can compare the order of
 * calls as a whole. init() builds a bench with one client row and points the service slots at the
 * fakes. Each test then sets up the user, runs a flow and compares its answer with the events and
 * the state left behind.
 */
#include "flows/flowfactory.h"
#include "flows/logoutuserflow.h"
#include "flows/removedbflow.h"
#include "models/entity/client.h"
#include "repos/entityrepo.h"
#include "services/db/dbservice.h"
#include "services/env/appenv.h"
#include "services/logs/ilogservice.h"
#include "services/syncdb/local/ilocalsyncdbservice.h"
#include "services/useraccess/useraccessservice.h"
#include "services/vlapi/ipointservice.h"

#include "emptyflowbench.h"
#include "flowtestlog.h"

#include <QPromise>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// What the services were asked to do, in order.
using Events = QStringList;

// Covers services of which only the start and stop matter here. The list is borrowed and has to
// outlive the fake; the name tells the entries apart, as in "stop:kkt".
class FakeService : public IService
{
public:
    FakeService(const QString &name, Events *events) : m_name(name), m_events(events) {}
    void run() override { m_events->append("run:" + m_name); }
    void stop() override { m_events->append("stop:" + m_name); }

private:
    QString m_name;
    Events *m_events;
};

class FakeLogService : public ILogService
{
public:
    explicit FakeLogService(Events *events) : m_events(events) {}
    void run() override { m_events->append("run:log"); }
    void stop() override { m_events->append("stop:log"); }
    void clearLogs() override { m_events->append("clearLogs"); }
    void startWriter() override { m_events->append("startWriter"); }

private:
    Events *m_events;
};

class FakeCloud : public IPointService
{
public:
    explicit FakeCloud(Events *events) : m_events(events) {}
    void run() override { m_events->append("run:cloud"); }
    void stop() override { m_events->append("stop:cloud"); }
    QFuture<QJsonObject> requestSyncOff() override
    {
        m_events->append("syncOff");
        if (answers)
            return QtFuture::makeReadyFuture(QJsonObject{{"ok", true}});
        // The promise is a member because a QPromise destroyed before it finishes cancels and
        // finishes its future. Held here, the future stays started but unfinished, which is what
        // the test of a silent back end looks for.
        unanswered = std::make_shared<QPromise<QJsonObject>>();
        unanswered->start();
        return unanswered->future();
    }
    // A back end that never answers leaves the sync-off here, still unanswered.
    bool answers = true;
    std::shared_ptr<QPromise<QJsonObject>> unanswered;

private:
    Events *m_events;
};

class FakeLanSync : public ILocalSyncDbService
{
public:
    explicit FakeLanSync(Events *events) : m_events(events) {}
    void run() override { m_events->append("run:lan"); }
    void stop() override { m_events->append("stop:lan"); }
    bool isConnect() const override { return true; }
    QFuture<bool> prepareRemoval(int limitMs) override
    {
        m_events->append(QStringLiteral("prepareRemoval:%1").arg(limitMs));
        return QtFuture::makeReadyFuture(allow);
    }
    bool allow = true;

private:
    Events *m_events;
};

// The access string holds one letter per right, picked by position: in these tests "a" in the
// seventh place lets the removal go on and "d" there has it refused. The id of 7 sets this user
// apart from a forgotten one, whose id is 0.
User userWithRights(const QString &access)
{
    User user;
    user.id = 7;
    user.access = access;
    user.updated_at = QDateTime::currentDateTimeUtc();
    return user;
}

QVariantList answerOf(IFlow *flow)
{
    QFuture<QList<QJSValue>> future = flow->run();
    // QTRY_VERIFY runs the event loop while it waits, so queued work of the flow can go on. On
    // failure the macro leaves with a bare return, which a function returning a list cannot have,
    // hence the lambda around it.
    [&] { QTRY_VERIFY(future.isFinished()); }();
    QVariantList answer;
    for (const QJSValue &value : future.result())
        answer.append(value.toVariant());
    return answer;
}

} // namespace

using TestSupport::EmptyFlowBench;

class TestSignOutFlows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EmptyFlowBench> m_bench;
    std::unique_ptr<UserAccessService> m_userAccess;
    std::unique_ptr<FakeLogService> m_log;
    std::unique_ptr<FakeCloud> m_cloud;
    std::unique_ptr<FakeLanSync> m_lan;
    std::vector<std::unique_ptr<FakeService>> m_others;
    Events m_events;

    std::unique_ptr<IFlow> removeDb()
    {
        return std::unique_ptr<IFlow>(FlowFactory::create(QStringLiteral("remove_db"), m_bench->env(), m_bench->services(),
                                                          {{"anything", 1}}));
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<EmptyFlowBench>();
        QVERIFY(m_bench->isValid());
        m_userAccess = std::make_unique<UserAccessService>(m_bench->env());
        m_log = std::make_unique<FakeLogService>(&m_events);
        m_cloud = std::make_unique<FakeCloud>(&m_events);
        m_lan = std::make_unique<FakeLanSync>(&m_events);

        AppServices &services = m_bench->services();
        services.dbService = m_bench->db().service();
        services.logService = m_log.get();
        services.vlApiService = m_cloud.get();
        services.localSyncDbService = m_lan.get();
        services.userAccessService = m_userAccess.get();
        m_others.clear();
        auto fake = [this](const char *name) {
            // The vector owns the fakes and the service slots get plain pointers. These stay good
            // while the vector grows, since only the unique_ptrs move, not the fakes.
            m_others.push_back(std::make_unique<FakeService>(QString::fromLatin1(name), &m_events));
            return m_others.back().get();
        };
        services.envService = fake("env");
        services.kktService = fake("kkt");
        services.maxAgeCheckService = fake("maxAge");
        // Cleared after the wiring, so that nothing recorded by an earlier test or during setup
        // reaches the comparisons.
        m_events.clear();

        Client client;
        client.setUuid(QStringLiteral("c1"));
        client.setLastname(QStringLiteral("Иванов"));
        EntityRepo::insert(client).waitForFinished();
    }

    void cleanup()
    {
        // The access service was built on the bench's env, so it has to go before the bench.
        m_userAccess.reset();
        m_bench.reset();
    }

    void logoutForgetsTheUserOnce()
    {
        m_bench->env()->user.set(userWithRights(QStringLiteral("aaaa")));
        // The spy starts after the user is set, so that change is not counted. Of the two runs
        // only the first has a user to forget, and a second signal would mean that the flow
        // reports a change where there was none.
        QSignalSpy changed(&m_bench->env()->user, SIGNAL(changed()));
        for (int run = 0; run < 2; ++run) {
            std::unique_ptr<IFlow> flow(FlowFactory::create(QStringLiteral("logout_user"), m_bench->env(),
                                                            m_bench->services(), {{"ignored", true}}));
            QVERIFY(dynamic_cast<LogoutUserFlow *>(flow.get()));
            QFuture<QList<QJSValue>> future = flow->run();
            // No event loop runs in between: logging out has to be complete when run() returns.
            QVERIFY(future.isFinished());
            QVERIFY(future.result().isEmpty());
        }
        QCOMPARE(m_bench->env()->user.get().id, 0);
        QCOMPARE(changed.count(), 1);
    }

    void removalNeedsTheRight()
    {
        // "remove_db" is the seventh right.
        m_bench->env()->user.set(userWithRights(QStringLiteral("aaaaaada")));
        std::unique_ptr<IFlow> flow = removeDb();
        QVERIFY(dynamic_cast<RemoveDbFlow *>(flow.get()));
        const QVariantList answer = answerOf(flow.get());
        QCOMPARE(answer.size(), 2);
        QCOMPARE(answer.first().toString(), QStringLiteral("Нет доступа"));
        // An empty list means the refusal came before the local sync was even asked to prepare.
        QVERIFY(m_events.isEmpty());
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("client")), 1);
    }

    void declinedRemovalChangesNothing()
    {
        m_bench->env()->user.set(userWithRights(QStringLiteral("aaaaaaaa")));
        m_lan->allow = false;
        std::unique_ptr<IFlow> flow = removeDb();
        QCOMPARE(answerOf(flow.get()), QVariantList{QStringLiteral("Удаление базы отменено")});
        QCOMPARE(m_events, Events{QStringLiteral("prepareRemoval:30000")});
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("client")), 1);
        QCOMPARE(m_bench->env()->user.get().id, 7);
    }

    void allowedRemovalEmptiesTheDatabases_data()
    {
        QTest::addColumn<bool>("backEndAnswers");
        QTest::newRow("the back end answers") << true;
        QTest::newRow("the back end never answers") << false;
    }

    // The waiter is signed out at once: the back end hears of it after the removal, and its answer
    // is not waited for.
    void allowedRemovalEmptiesTheDatabases()
    {
        QFETCH(bool, backEndAnswers);
        m_cloud->answers = backEndAnswers;
        m_bench->env()->user.set(userWithRights(QStringLiteral("aaaaaaaa")));
        m_bench->env()->domain.set(QStringLiteral("cafe"));
        m_bench->env()->domain.lock();
        QSignalSpy domainChanged(&m_bench->env()->domain, SIGNAL(changed()));
        QSignalSpy loggedOut(m_bench->env(), &AppEnv::logOut);

        std::unique_ptr<IFlow> flow = removeDb();
        QCOMPARE(answerOf(flow.get()), QVariantList{false});

        // All six services stop before the logs are cleared, sync-off is asked for only after the
        // writer has started, and then just log and env run again. A restart of kkt, cloud, lan or
        // maxAge would add an entry and fail the comparison.
        const Events expected{
            "prepareRemoval:30000",
            "stop:env", "stop:kkt", "stop:log", "stop:cloud", "stop:lan", "stop:maxAge",
            "clearLogs", "startWriter",
            "syncOff",
            "run:log", "run:env",
        };
        QCOMPARE(m_events, expected);
        if (!backEndAnswers)
            QVERIFY(!m_cloud->unanswered->future().isFinished());
        QCOMPARE(m_bench->env()->domain.get(), QString());
        QVERIFY(domainChanged.count() >= 1);
        QCOMPARE(loggedOut.count(), 1);
        QVERIFY(m_bench->env()->firstSync.load());
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("client")), 0);
        // Rows in migrations beside an empty client table show that the schema was built again,
        // not merely dropped.
        QVERIFY(EmptyFlowBench::rowsOf(QStringLiteral("migrations")) > 0);
    }

    void failedDropRestartsAndReports()
    {
        m_bench->env()->user.set(userWithRights(QStringLiteral("aaaaaaaa")));
        // Another connection holds the write lock, so the drop cannot go through.
        QSqlQuery(QStringLiteral("PRAGMA busy_timeout = 0"));
        {
            // The lock needs a connection of its own, under its own name. The inner block ends
            // before removeDatabase() because Qt wants no QSqlDatabase or query of a connection
            // alive when that connection is removed.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            other.setDatabaseName(m_bench->db().dbPath());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY2(lock.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(lock.lastError().text()));

            TestSupport::FlowTestLog log;
            std::unique_ptr<IFlow> flow = removeDb();
            const QVariantList answer = answerOf(flow.get());
            QCOMPARE(answer.size(), 2);
            QCOMPARE(answer.first().toString(), QStringLiteral("Не удалось удалить базу"));
            // Only the tail is compared: whatever was stopped before the failed drop, log and env
            // have to be started again at the end.
            QCOMPARE(m_events.mid(m_events.size() - 2), (Events{"run:log", "run:env"}));
            // The terminal still holds its data: the back end is not told it stopped synchronising.
            QVERIFY(!m_events.contains(QStringLiteral("syncOff")));
            QCOMPARE(log.records(QStringLiteral("[FLOW][REMOVEDB] op=dropSchema status=error")).size(), 1);

            lock.exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("client")), 1);
    }
};

QTEST_GUILESS_MAIN(TestSignOutFlows)
#include "tst_signoutflows.moc"

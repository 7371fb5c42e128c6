/*
 * Drives a LocalSyncDBService from outside and checks what it answers, when it dials the broker
 * and which devices its model lists. A fresh journal kit and service are built before each test
 * and each data row; tests that need another application, network or notifier build them again
 * through recreate(). Traffic is played by emitting signals on the service's own channel or on a
 * fake notifier, and results come back through futures, signals and model rows. Configuration goes
 * into the environment before run(), which settles the role. The service works on the kit's
 * environment and journal, so it is destroyed before them.
 */
#include "../syncjournal/journaltestkit.h"

#include "logic/logicservice.h"
#include "services/ordernumber/ordernumberservice.h"
#include "models/localdevicemodel.h"
#include "services/syncdb/local/imqttclient.h"
#include "services/syncdb/local/inetworkwatch.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/syncmessages.h"
#include "shared/exceptions/textexception.h"

#include "ownloopback.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <functional>

namespace {

// A broker that cannot be reached: the client stays disconnected and only counts how often it is dialled.
class UnreachableBrokerClient : public LocalSync::IMqttClient
{
public:
    // The counter belongs to the test and is reached through a pointer, so dials add up in one
    // number even if the service creates a new client after a restart.
    UnreachableBrokerClient(int *dials, QObject *parent) : IMqttClient(parent), m_dials(dials) {}
    void connectToHost(const Options &) override { ++*m_dials; }
    void disconnectFromHost() override {}
    void abort() override {}
    // The state stays Disconnected after connectToHost(), so to the service a dial never looks
    // under way or successful.
    State state() const override { return Disconnected; }
    bool publish(const QString &, const QByteArray &, quint8, bool) override { return false; }
    void subscribe(const QString &, quint8) override {}

private:
    int *m_dials;
};

// The process's own loopback with a broker that cannot be reached.
class OfflineBrokerNetwork : public TestSupport::OwnLoopbackNetwork
{
public:
    explicit OfflineBrokerNetwork(int *dials) : m_dials(dials) {}
    LocalSync::IMqttClient *createMqttClient(QObject *parent) override
    {
        return new UnreachableBrokerClient(m_dials, parent);
    }

private:
    int *m_dials;
};

// Network notifications at the test's word; `available` false plays a machine without a backend.
class FakeNetworkWatch : public LocalSync::INetworkWatch
{
public:
    explicit FakeNetworkWatch(bool available) : m_available(available) {}
    // The return value only reports whether notifications can be had. The test can still emit
    // changed() when it is false, which is how it checks that the service ignores the signal then.
    bool watch() override { return m_available; }

private:
    bool m_available;
};

// Both terminal user ids get the same value; a test that needs an entry without a real id
// overwrites realTerminalUserId afterwards.
LocalDevice device(const QString &name, const QString &uuid, int terminalUserId, bool online = false)
{
    LocalDevice device;
    device.name = name;
    device.uuid = uuid;
    device.type = QStringLiteral("waiter");
    device.terminalUserId = terminalUserId;
    device.realTerminalUserId = terminalUserId;
    device.online = online;
    return device;
}

// Each row as "name|uuid|terminal user id|online", in model order.
QStringList rows(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // The first arg() fills %1 and %2 together and the next two fill %3 and %4. An empty uuid
        // leaves two bars side by side, as in "Зал||7|offline".
        rows.append(QStringLiteral("%1|%2|%3|%4")
                        .arg(index.data(LocalDeviceModel::NameRole).toString(),
                             index.data(LocalDeviceModel::UuidRole).toString())
                        .arg(index.data(LocalDeviceModel::TerminalUserIdRole).toInt())
                        .arg(index.data(LocalDeviceModel::OnlineRole).toBool() ? "online" : "offline"));
    }
    return rows;
}

} // namespace

class TestLocalSyncDBService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void offServiceRefusesPairingCodes();
    void removalAnswer_data();
    void removalAnswer();
    void removalWaitsForTheBackEndToAcceptDocuments();
    void networkChangeChecksConnectionsWhileRunning_data();
    void networkChangeChecksConnectionsWhileRunning();
    void deviceModelFollowsConfiguredTerminalsAndPeers();
    void deviceModelKeepsRosterRowsAndMatchesDevices();

private:
    // The caller creates network and watch with new and does not delete them. A test may keep the
    // raw watch pointer to emit its signal while the service exists.
    void recreate(const QString &app, LocalSync::INetwork *network, LocalSync::INetworkWatch *watch);

    // Declared before the service so that it is destroyed after it: members go in reverse order,
    // and the service holds raw pointers into the kit.
    std::unique_ptr<JournalTestKit> m_kit;
    std::unique_ptr<LocalSyncDBService> m_service;
};

void TestLocalSyncDBService::init()
{
    // With no terminal, point or broker configured, run() leaves the service in role 0, which is
    // synchronisation switched off. Tests that need a role start over with recreate().
    recreate(QStringLiteral("wt"), new TestSupport::OwnLoopbackNetwork, new FakeNetworkWatch(false));
    m_service->run();
    QCOMPARE(int(m_service->role()), 0);
}

// A fresh point database and service as the application of that short name builds them.
void TestLocalSyncDBService::recreate(const QString &app, LocalSync::INetwork *network, LocalSync::INetworkWatch *watch)
{
    // The old pair goes first, service before kit. Assigning the new kit straight away would
    // construct it while the old one still existed. The application properties are process-wide
    // and are set before the new kit and service are built; init() puts them back to "wt" for the
    // next test.
    m_service.reset();
    m_kit.reset();
    QCoreApplication::instance()->setProperty("SHORT_APP_NAME", app);
    QCoreApplication::instance()->setProperty("LONG_APP_NAME", app == QLatin1String("tr") ? "cashier" : "waiter");
    m_kit = std::make_unique<JournalTestKit>();
    QVERIFY(m_kit->isValid());
    m_service = std::make_unique<LocalSyncDBService>(m_kit->env.get(), m_kit->journal.get(), nullptr, network,
                                                     nullptr, watch);
}

void TestLocalSyncDBService::cleanup()
{
    m_service.reset();
    m_kit.reset();
}

void TestLocalSyncDBService::offServiceRefusesPairingCodes()
{
    QFuture<QString> code = m_service->issuePairingCode(7);
    // Waiting with qWaitFor keeps the event loop turning; waitForFinished() alone would block this
    // thread. Once the future is finished, waitForFinished() returns at once or rethrows the
    // stored exception, which is how the refusal reaches the catch below.
    QVERIFY(QTest::qWaitFor([&] { return code.isFinished(); }, 5000));
    try {
        code.waitForFinished();
        QFAIL("a code was issued while synchronisation is off");
    } catch (const TextException &refusal) {
        QCOMPARE(refusal.message(), QStringLiteral("Синхронизация точки выключена"));
    }
}

void TestLocalSyncDBService::removalAnswer_data()
{
    // Here orders are own changes in the sync table and documents are http_sync rows not yet
    // accepted. The user's answer is "yes", "no", "dropped" when the callback is not called at
    // all, or "none" when no question is expected.
    QTest::addColumn<int>("orders");
    QTest::addColumn<int>("documents");
    QTest::addColumn<QString>("userAnswer");
    QTest::addColumn<bool>("remove");
    QTest::newRow("nothing pending") << 0 << 0 << "none" << true;
    QTest::newRow("user agrees") << 2 << 0 << "yes" << true;
    QTest::newRow("user declines") << 2 << 0 << "no" << false;
    // A question that goes away unanswered must never read as consent.
    QTest::newRow("question dropped") << 2 << 0 << "dropped" << false;
    // A warehouse document the back end has not accepted is lost with the database as an order is.
    QTest::newRow("only a document, user declines") << 0 << 1 << "no" << false;
    // Both kinds add up in one question: 3 orders and 1 document must be announced as 4 changes.
    QTest::newRow("three orders and a document, user agrees") << 3 << 1 << "yes" << true;
}

// The question counts what the removal would lose, as the journal model counts it; a declined
// removal keeps every row.
void TestLocalSyncDBService::removalAnswer()
{
    QFETCH(int, orders);
    QFETCH(int, documents);
    QFETCH(QString, userAnswer);
    QFETCH(bool, remove);
    for (int i = 0; i < orders; ++i)
        JournalTestKit::ownChange(QString("c%1").arg(i), "order", QString("o%1").arg(i), {{"uuid", QString("o%1").arg(i)}});
    // The flag goes into is_sync: 1 for a document the back end has accepted, 0 for one still
    // waiting. The entity uuid is derived from the uuid, so no two rows share an entity.
    const auto queueDocument = [](const QString &uuid, bool accepted) {
        JournalTestKit::exec(QStringLiteral("INSERT INTO http_sync (uuid, entity_uuid, name, body, is_sync, updated_by, "
                                            "updated_at) VALUES (?, ?, 'warehouse_document', '{}', ?, 1, 0)"),
                             {uuid, uuid + QStringLiteral("-entity"), accepted ? 1 : 0});
    };
    // One the back end has accepted already: nothing is lost with it.
    queueDocument(QStringLiteral("accepted"), true);
    for (int i = 0; i < documents; ++i)
        queueDocument(QString("d%1").arg(i), false);
    // The accepted document is left out. With 3 orders and 1 document this is 4, although sync
    // holds 3 rows and http_sync holds 2.
    const int pending = orders + documents;

    SyncModel &journal = m_kit->env->syncModel;
    JournalTestKit::await(journal.update());
    // The journal model has to agree on the number before the removal is asked for, because the
    // question's text is compared with its row count further down.
    QTRY_COMPARE(journal.rowCount(), pending);

    QStringList questions;
    // For "dropped" the slot neither calls nor keeps the callback, so its copy dies when the slot
    // returns. The removal must then finish with false instead of waiting for ever.
    connect(m_service.get(), qOverload<QString, QString, std::function<void(bool)>>(&LocalSyncDBService::request), this,
            [&](const QString &, const QString &text, std::function<void(bool)> callback) {
                questions.append(text);
                if (userAnswer == "yes" || userAnswer == "no")
                    callback(userAnswer == "yes");
            });
    QFuture<bool> answer = m_service->prepareRemoval(100);
    QVERIFY(QTest::qWaitFor([&] { return answer.isFinished(); }, 30000));
    QCOMPARE(answer.result(), remove);
    // With nothing to lose the user is not bothered; otherwise exactly one question is asked, so a
    // repeated one fails the comparison too.
    if (pending == 0)
        QVERIFY(questions.isEmpty());
    else
        QCOMPARE(questions, QStringList{QStringLiteral("Не выгружено изменений: %1. При удалении базы они будут "
                                                       "потеряны. Удалить базу?")
                                            .arg(journal.rowCount())});
    // These counts hold for the rows where the user agrees as well: prepareRemoval() gives the
    // answer and leaves deleting to its caller. The extra http_sync row is the accepted document.
    QCOMPARE(JournalTestKit::scalar(QStringLiteral("SELECT COUNT(*) FROM sync")).toInt(), orders);
    QCOMPARE(JournalTestKit::scalar(QStringLiteral("SELECT COUNT(*) FROM http_sync")).toInt(), documents + 1);
}

// An online hub gives its documents time to reach the back end: the one accepted meanwhile ends the
// wait at once, with nothing to ask, long before the limit.
void TestLocalSyncDBService::removalWaitsForTheBackEndToAcceptDocuments()
{
    recreate(QStringLiteral("tr"), new TestSupport::OwnLoopbackNetwork, new FakeNetworkWatch(false));
    // A failed QVERIFY inside recreate() returns from recreate() alone. Without this check the
    // test would go on with a service that was not built.
    if (QTest::currentTestFailed())
        return;
    // Fetched after recreate(), since the environment that init() made is gone by now.
    AppEnv *env = m_kit->env.get();
    TermianlConfig terminal;
    terminal.user_id = 1;
    terminal.is_master = true;
    env->terminalConfig.set(terminal);
    env->isOnline.set(true);
    m_service->run();
    QCOMPARE(int(m_service->role()), 1);
    JournalTestKit::exec(QStringLiteral("INSERT INTO http_sync (uuid, entity_uuid, name, body, is_sync, updated_by, "
                                        "updated_at) VALUES ('d1', 'w1', 'warehouse_document', '{}', 0, 1, 0)"));
    SyncModel &journal = env->syncModel;
    JournalTestKit::await(journal.update());
    QTRY_COMPARE(journal.rowCount(), 1);

    // The spy must exist before prepareRemoval(), which emits the signal during the call: the
    // count is compared right after it, with no event loop in between.
    QSignalSpy uploadRequested(m_service.get(), &LocalSyncDBService::uploadRequested);
    int questions = 0;
    connect(m_service.get(), qOverload<QString, QString, std::function<void(bool)>>(&LocalSyncDBService::request), this,
            [&] { ++questions; });
    // The limit is set well above the 30000 ms allowed for the answer below, so an answer in time
    // cannot come from the limit running out.
    QFuture<bool> answer = m_service->prepareRemoval(60000);
    QCOMPARE(uploadRequested.count(), 1);
    // The first count has come back and found the document.
    QThreadPool::globalInstance()->waitForDone();
    // The pool's work is done, but its outcome may still be queued for this thread. Delivering it
    // first makes the next check mean that a document was found, not that the count was still
    // pending.
    QCoreApplication::processEvents();
    QVERIFY(!answer.isFinished());

    JournalTestKit::await(journal.httpSynced({QStringLiteral("d1")}));
    QVERIFY(QTest::qWaitFor([&] { return answer.isFinished(); }, 30000));
    QCOMPARE(answer.result(), true);
    QCOMPARE(questions, 0);
}

void TestLocalSyncDBService::networkChangeChecksConnectionsWhileRunning_data()
{
    QTest::addColumn<bool>("backend");
    QTest::newRow("network notifications") << true;
    // Without a backend the channels keep to their own timers.
    QTest::newRow("no backend") << false;
}

// The broker stays unreachable until the network comes back; then the channel must dial at once
// instead of waiting out its back-off, once per notification however often the service was run.
void TestLocalSyncDBService::networkChangeChecksConnectionsWhileRunning()
{
    QFETCH(bool, backend);
    int dials = 0;
    auto *watch = new FakeNetworkWatch(backend);
    recreate(QStringLiteral("wt"), new OfflineBrokerNetwork(&dials), watch);
    if (QTest::currentTestFailed())
        return;
    AppEnv *env = m_kit->env.get();
    MqttConfig mqtt;
    mqtt.enabled = true;
    mqtt.host = QStringLiteral("127.0.0.1");
    // The enabled broker, point, domain and waiter are all set before run(). The same "wt"
    // application without them came up in role 0 in init(); with them it gets role 2.
    env->mqttConfig.set(mqtt);
    PointConfig point;
    point.id = 5;
    env->pointConfig.set(point);
    env->domain.set(QStringLiteral("cafe"));
    WaiterConfig waiter;
    waiter.user_id = 3;
    env->waiterConfig.set(waiter);

    m_service->run();
    QCOMPARE(int(m_service->role()), 2);
    QCOMPARE(dials, 1);
    emit watch->changed();
    // The signal is handled during emit, so the count is already final here. One dial came from
    // run(); whatever is left belongs to the notification, and without a backend that must be 0.
    const int perChange = dials - 1;
    QCOMPARE(perChange > 0, backend);

    // A second run() must not leave the notifier connected twice. If a change costs one dial and
    // the restart another, the count goes 2, 3, 4; a doubled connection would make it 5.
    m_service->stop();
    m_service->run();
    const int afterRestart = dials;
    emit watch->changed();
    QCOMPARE(dials, afterRestart + perChange);

    // After stop() a notification must not dial at all, so the count stays where it was.
    m_service->stop();
    emit watch->changed();
    QCOMPARE(dials, afterRestart + perChange);
}

void TestLocalSyncDBService::deviceModelFollowsConfiguredTerminalsAndPeers()
{
    recreate(QStringLiteral("tr"), new TestSupport::OwnLoopbackNetwork, new FakeNetworkWatch(false));
    if (QTest::currentTestFailed())
        return;
    AppEnv *env = m_kit->env.get();
    TermianlConfig terminal;
    terminal.user_id = 1;
    terminal.is_master = true;
    terminal.name = QStringLiteral("Касса");
    env->terminalConfig.set(terminal);
    PointTerminalConfig configured;
    configured.entries = {{1, QStringLiteral("cashier"), QStringLiteral("Касса")},
                          {7, QStringLiteral("waiter"), QStringLiteral("Зал")},
                          {8, QStringLiteral("waiter"), QStringLiteral("Веранда")}};
    env->pointTerminalConfig.set(configured);

    LocalDeviceModel *model = m_service->deviceModel();
    // The tester checks the model's signals and indexes on each change from here on and reports a
    // breach as a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The terminal itself is not one of the others.
    QCOMPARE(rows(model), (QStringList{"Зал||7|offline", "Веранда||8|offline"}));

    QSignalSpy online(m_service.get(), &LocalSyncDBService::onlineTerminalsChanged);
    m_service->run();
    QCOMPARE(int(m_service->role()), 1);
    // Plays a greeting by emitting the channel's signal, so no socket is involved. The terminal
    // user id decides which row the device lands in; the sender's name serves as uuid and display
    // name.
    const auto hello = [this](const QString &from, int terminalUserId) {
        QJsonObject message = LocalSync::makeEnvelope(LocalSync::MessageType::Hello, from, m_service->node());
        message.insert("instance", from + "-run");
        message.insert("hello_seq", 1);
        message.insert("name", from);
        message.insert("long_name", "waiter");
        message.insert("terminal_user_id", terminalUserId);
        emit m_service->wsChannel()->envelopeReceived(message);
    };
    hello(QStringLiteral("wt-a"), 7);
    hello(QStringLiteral("wt-b"), 9);
    // Id 7 is configured, so wt-a takes over the row "Зал" and gives it its own name and uuid. Id
    // 9 is not, so wt-b gets a new row at the end.
    QTRY_COMPARE(rows(model), (QStringList{"wt-a|wt-a|7|online", "Веранда||8|offline", "wt-b|wt-b|9|online"}));
    // The signal carries the complete set of online ids, not the difference, so the last emission
    // is enough to know who is there.
    QCOMPARE(online.last().first().value<QSet<int>>(), (QSet<int>{7, 9}));

    // A configured terminal that leaves keeps its row; another device goes.
    emit m_service->wsChannel()->peerDown(QStringLiteral("wt-a"));
    emit m_service->wsChannel()->peerDown(QStringLiteral("wt-b"));
    // Row 7 loses its uuid and goes offline but keeps the name the device gave, "wt-a", not the
    // configured "Зал".
    QTRY_COMPARE(rows(model), (QStringList{"wt-a||7|offline", "Веранда||8|offline"}));
    QCOMPARE(online.last().first().value<QSet<int>>(), QSet<int>{});

    // A new configuration keeps the presence of a terminal that is online.
    hello(QStringLiteral("wt-c"), 8);
    QTRY_COMPARE(rows(model), (QStringList{"wt-a||7|offline", "wt-c|wt-c|8|online"}));
    configured.entries = {{8, QStringLiteral("waiter"), QStringLiteral("Веранда")}};
    env->pointTerminalConfig.set(configured);
    // The row of terminal 7 goes with its entry. Row 8 takes the configured name again while uuid
    // and online state survive, and this happens during set(), without waiting.
    QCOMPARE(rows(model), (QStringList{"Веранда|wt-c|8|online"}));

    m_service->stop();
    // Stopping takes presence away from the configured row without removing it, and reports an
    // empty online set.
    QCOMPARE(rows(model), (QStringList{"Веранда||8|offline"}));
    QCOMPARE(online.last().first().value<QSet<int>>(), QSet<int>{});
}

void TestLocalSyncDBService::deviceModelKeepsRosterRowsAndMatchesDevices()
{
    LocalDeviceModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Before any roster every device that leaves goes.
    model.upsertDevice(device("A", "wt-a", 4));
    model.dropDevice(QStringLiteral("wt-a"));
    QCOMPARE(model.rowCount(), 0);

    // A roster entry without a real id is filed under its terminal user id.
    LocalDevice hall = device("Зал", QString(), 5);
    // With -1 here the entry can be matched only by its terminal user id 5, the id the tablet
    // reports below.
    hall.realTerminalUserId = -1;
    model.setRoster({hall});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.upsertDevice(device("Планшет", "wt-p", 5));
    QCOMPARE(rows(&model), (QStringList{"Планшет|wt-p|5|online"}));
    // One dataChanged means the roster row was updated in place. The device was built with online
    // false, yet the row reads online: upserting a device marks it present.
    QCOMPARE(changed.size(), 1);
    model.dropDevice(QStringLiteral("wt-p"));
    QCOMPARE(rows(&model), (QStringList{"Планшет||5|offline"}));

    // Without a real id a device is known by uuid and type; one without either is always new.
    LocalDevice anonymous = device("N", "wt-n", -1);
    model.upsertDevice(anonymous);
    anonymous.name = QStringLiteral("N2");
    model.upsertDevice(anonymous);
    anonymous.uuid.clear();
    model.upsertDevice(anonymous);
    model.upsertDevice(anonymous);
    QCOMPARE(rows(&model), (QStringList{"Планшет||5|offline", "N2|wt-n|-1|online", "N2||-1|online", "N2||-1|online"}));
    // Three rows are online, but their id is -1, which names no terminal and is left out of the
    // set.
    QCOMPARE(model.onlineTerminalUserIds(), QSet<int>{});

    // The exact type is checked because a QVariant would convert a narrower or floating value
    // silently. The role one past OnlineRole is unknown and must give an invalid value.
    QCOMPARE(model.index(1, 0).data(LocalDeviceModel::LastHeartbeatRole).metaType(), QMetaType::fromType<qint64>());
    QVERIFY(!model.index(1, 0).data(LocalDeviceModel::OnlineRole + 1).isValid());
}

// The guiless main creates a QCoreApplication, whose instance recreate() needs for its properties.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLocalSyncDBService)
#include "tst_localsyncdbservice.moc"

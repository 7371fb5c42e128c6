/*
 * Runs the auth_qr flow through FlowFactory and checks its three ways in: pairing with a hub by
 * address and code, taking a ready pairing, and entering the demonstration point. init() builds a
 * new bench, journal, sync service and fake cloud for each test, and answerOf() runs one flow
 * while it pumps events. The answer comes back as texts: the single text "false" means success,
 * and a message with a description means failure. Tests then compare that answer with the config
 * row, the environment's waiterConfig and terminalUuid, the point's tables, the logged signal and
 * the recorded log. The SQL helpers use the default database connection, so they need a live
 * bench.
 */
#include "flows/authqrflow.h"
#include "flows/flowfactory.h"
#include "flows/flowlog.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/syncdb/local/imqttclient.h"
#include "services/syncdb/local/inetworkwatch.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/syncjournal.h"
#include "services/vlapi/ipointservice.h"

#include "emptyflowbench.h"
#include "fixturerows.h"
#include "manualclock.h"
#include "ownloopback.h"
#include "recordedlog.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

namespace {

const QString kConfigKey = QStringLiteral("waiter-config");

// Stays Disconnected whatever it is asked and reports each publish as failed, so nothing can reach
// the service under test through a broker.
class SilentBrokerClient : public LocalSync::IMqttClient
{
public:
    explicit SilentBrokerClient(QObject *parent) : IMqttClient(parent) {}
    void connectToHost(const Options &) override {}
    void disconnectFromHost() override {}
    void abort() override {}
    State state() const override { return Disconnected; }
    bool publish(const QString &, const QByteArray &, quint8, bool) override { return false; }
    void subscribe(const QString &, quint8) override {}
};

// The process's own loopback with no broker; the hub reports that address as its LAN address, as a
// terminal of the point would find it on its network.
class LoopbackNetwork : public TestSupport::OwnLoopbackNetwork
{
public:
    LocalSync::IMqttClient *createMqttClient(QObject *parent) override { return new SilentBrokerClient(parent); }
};

// Declines to watch, so a test never depends on network changes of the machine it runs on.
class NoNetworkWatch : public LocalSync::INetworkWatch
{
public:
    bool watch() override { return false; }
};

// Present mainly for its logged signal, which the tests count as the announcement of a sign-in.
// requestSyncOff() returns a future that is already finished, so a caller waiting on it goes on at
// once.
class FakeCloud : public IPointService
{
public:
    void run() override {}
    void stop() override {}
    QFuture<QJsonObject> requestSyncOff() override { return QtFuture::makeReadyFuture(QJsonObject()); }
};

// A peer at the hub's address that answers a pairing request as the test says.
class ScriptedPeer : public QObject
{
public:
    // Refuse answers ok=false with the given reason, EmptyPairing accepts but sends an empty
    // pairing object, Close drops the socket with no answer, and Silent only records the request.
    enum class Mode { Refuse, EmptyPairing, Close, Silent };

    ScriptedPeer(Mode mode, const QString &reason) : m_server(QStringLiteral("peer"), QWebSocketServer::NonSecureMode)
    {
        // Port 0 lets the system choose a free port, so runs side by side do not collide. The
        // result is not looked at here: serverPort() stays 0 when listening failed, and the test
        // checks port() for that.
        m_server.listen(QHostAddress::LocalHost, 0);
        // mode and reason are captured by value because connections arrive after the constructor
        // has returned and its parameters are gone.
        connect(&m_server, &QWebSocketServer::newConnection, this, [this, mode, reason] {
            // The socket is a child of m_server, so it needs no delete here and goes away with the
            // server at the latest.
            QWebSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QWebSocket::textMessageReceived, this, [this, socket, mode, reason](const QString &text) {
                // The request is recorded before the reply is sent, so a test that has its answer
                // can already read it. Text that is not a JSON object is recorded as an empty
                // object and fails the later comparison.
                requests.append(QJsonDocument::fromJson(text.toUtf8()).object());
                // reason is pasted into the JSON as it stands, so it must hold no quotes or
                // backslashes.
                if (mode == Mode::Refuse)
                    socket->sendTextMessage(QStringLiteral(R"({"type":"pair","ok":false,"reason":"%1"})").arg(reason));
                else if (mode == Mode::EmptyPairing)
                    socket->sendTextMessage(QStringLiteral(R"({"type":"pair","ok":true,"pairing":{}})"));
                else if (mode == Mode::Close)
                    socket->close();
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // Requests of all connections in order of arrival; a size of 1 therefore also shows that the
    // flow did not ask twice.
    QList<QJsonObject> requests;

private:
    QWebSocketServer m_server;
};

// A hub description the flow accepts unchanged. The refusal cases spoil one field of it through
// hubWith(), so that a refusal can only come from that field.
QJsonObject usableHub()
{
    return QJsonObject{{"v", 2}, {"uuid", "tr-hub"}, {"ws_port", 3000}, {"ws_token", "hub-secret-token"},
                       {"lan", QJsonArray{QJsonObject{{"ip", "192.168.1.10"}, {"prefix", 24}}}}};
}

// Replaces one field of the usable hub; an undefined value removes the key instead.
QJsonObject hubWith(const QString &key, const QJsonValue &value)
{
    QJsonObject hub = usableHub();
    if (value.isUndefined())
        hub.remove(key);
    else
        hub.insert(key, value);
    return hub;
}

// A JavaScript false becomes the text "false", which is why success is compared with a list of
// that one string.
QStringList texts(const QList<QJSValue> &answer)
{
    QStringList out;
    for (const QJSValue &value : answer)
        out << value.toString();
    return out;
}

// A missing row and a failed query both give an empty string, which the tests read as "nothing
// stored".
QString storedConfig()
{
    QSqlQuery query(QStringLiteral("SELECT value FROM config WHERE key = 'waiter-config'"));
    return query.next() ? query.value(0).toString() : QString();
}

// Returns -1 when the statement fails, so a wrong table or column name can never match an expected
// count. The name is quoted because order and table are SQL keywords, and where must bring its own
// WHERE.
int rows(const QString &table, const QString &where = QString())
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM `%1` %2").arg(table, where));
    return query.next() ? query.value(0).toInt() : -1;
}

// Rows of the seven tables the demonstration writes, as "table=count".
QStringList demoTables()
{
    // The order of this list is fixed: kSeeded and kEmpty are compared with it entry by entry, and
    // demoJudgesWhatTheTerminalHolds() relies on shift being last.
    QStringList out;
    for (const char *table : {"user_general", "hall", "table", "menu_category", "menu", "payment_type", "shift"})
        out << QStringLiteral("%1=%2").arg(QLatin1String(table)).arg(rows(QLatin1String(table)));
    return out;
}

// Every row of the tables the demonstration writes and of the waiter's work in it, one line a row.
QStringList pointRows()
{
    QStringList out;
    for (const char *table : {"user_general", "hall", "table", "menu_category", "menu", "payment_type", "shift",
                              "order", "receipt", "receipt_item", "client", "config"}) {
        // Sorting by rowid makes two snapshots comparable line by line. All columns are read, so
        // even a rewrite that only moves updated_at shows up as a difference.
        QSqlQuery query(QStringLiteral("SELECT * FROM `%1` ORDER BY rowid").arg(QLatin1String(table)));
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.record().fieldName(i) + '=' + query.value(i).toString();
            // The "table: " prefix is what the tests filter by when they want only the waiter's
            // work, as in "shift: id=1, ...".
            out << QLatin1String(table) + ": " + values.join(", ");
        }
    }
    return out;
}

// The waiter's own work in the demonstration point: the general shift of the demonstration closed and
// the next one open, his personal shift, an order on Стол 1 for a guest with its comment and discount,
// a receipt and an item with a comment, and Пицца on the stop list and among the favourites.
const QStringList kWaitersWork{
    "UPDATE shift SET closed_at = 5, updated_at = 5 WHERE uuid = 'demo-shift-uuid-1'",
    "INSERT INTO shift (uuid, type, number, user_id, created_by, created_at, updated_at)"
    " VALUES ('general-2', 'general', 2, 1, 1, 6, 6)",
    "INSERT INTO shift (uuid, parent_uuid, type, number, user_id, created_by, created_at, updated_at)"
    " VALUES ('personal-1', 'general-2', 'personal', 1, 1, 1, 7, 7)",
    "INSERT INTO client (uuid, is_active, is_male, firstname, created_at, updated_at)"
    " VALUES ('guest-1', 1, 1, 'Анна', 8, 8)",
    "INSERT INTO `order` (uuid, shift_uuid, table_uuid, number, comment, client_uuid, number_guests,"
    " discount_base_sum, created_by, created_at, updated_at)"
    " VALUES ('order-1', 'general-2', 'demo-table-uuid-1', '1', 'У окна', 'guest-1', 2, 1234, 1, 9, 9)",
    "INSERT INTO receipt (uuid, shift_uuid, order_uuid, type, total_amount, discount_amount, created_by,"
    " created_at, updated_at) VALUES ('receipt-1', 'general-2', 'order-1', 'sell', 68766, 1234, 1, 9, 9)",
    "INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, menu_price, price, quantity, total, comment,"
    " discount_amount, created_by, created_at, updated_at)"
    " VALUES ('item-1', 'receipt-1', 1, 35000, 35000, 2, 68766, 'Без лука', 1234, 1, 9, 9)",
    "UPDATE menu SET is_stopped = 1, is_favorite = 1, stopped_by = 1, favorite_by = 1 WHERE id = 2",
};

// Row counts after the demonstration has been entered on an empty terminal, in the order of
// demoTables().
const QStringList kSeeded{"user_general=1", "hall=1", "table=2", "menu_category=1", "menu=3", "payment_type=2",
                          "shift=1"};
// The same list for a terminal that holds nothing; tests that expect one extra row derive their
// list from it.
const QStringList kEmpty{"user_general=0", "hall=0", "table=0", "menu_category=0", "menu=0", "payment_type=0",
                         "shift=0"};

} // namespace

// Qt Test runs init() and cleanup() around each test and around each row of its table; a slot
// ending in _data fills the table for the test of the same name. The helpers are kept out of the
// slots section so that they are not run as tests.
class TestAuthQRFlow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pairsWithTheHubByItsCode();
    void hubRefusalsChangeNothing_data();
    void hubRefusalsChangeNothing();
    void argumentForms_data();
    void argumentForms();
    void signingInTwiceKeepsOneRow();
    void demoSeedsAFreshPointAndRerunsAlike();
    void demoPinIsASetting();
    void demoRefusesAPointWithWorkingData_data();
    void demoRefusesAPointWithWorkingData();
    void demoJudgesWhatTheTerminalHolds_data();
    void demoJudgesWhatTheTerminalHolds();
    void demoEnteredAgainWritesOnlyWhatIsMissingOrChanged();
    void demoFailingStatementLeavesNoRow();
    void dispatchRecordsHideSecrets_data();
    void dispatchRecordsHideSecrets();

private:
    // meanwhile is called once, after the flow has started and before its answer is awaited; a
    // test uses it to act on a flow that is under way.
    QStringList answerOf(const QJsonObject &args, const std::function<void()> &meanwhile = {});
    void expectUnchanged();

    // The bench holds the environment, services and database the other members point into, so it
    // is created first and released last.
    std::unique_ptr<TestSupport::EmptyFlowBench> m_bench;
    std::unique_ptr<LocalSync::SyncJournal> m_journal;
    std::unique_ptr<LocalSyncDBService> m_lanSync;
    std::unique_ptr<FakeCloud> m_cloud;
    // Counts IPointService::logged of m_cloud; a successful sign-in adds exactly one entry.
    std::unique_ptr<QSignalSpy> m_logged;
    // m_lanSync is given its address. Nothing turns it back between tests, so only the time that
    // passes within a test matters.
    ManualClock m_clock;
};

// The order follows the pointers: the journal needs the environment, the service needs both, and
// the bench's services then get plain pointers to the service and the cloud before a flow can ask
// for them.
void TestAuthQRFlow::init()
{
    qApp->setProperty("SHORT_APP_NAME", "wt");
    m_bench = std::make_unique<TestSupport::EmptyFlowBench>();
    QVERIFY(m_bench->isValid());
    m_journal = std::make_unique<LocalSync::SyncJournal>(m_bench->env());
    // The manual clock goes in here so that a test can let the pairing wait run out without really
    // waiting for it.
    m_lanSync = std::make_unique<LocalSyncDBService>(m_bench->env(), m_journal.get(), nullptr, new LoopbackNetwork,
                                                     nullptr, new NoNetworkWatch, &m_clock);
    m_cloud = std::make_unique<FakeCloud>();
    m_bench->services().localSyncDbService = m_lanSync.get();
    m_bench->services().vlApiService = m_cloud.get();
    // A new spy for each test starts from zero, so tests can compare absolute counts.
    m_logged = std::make_unique<QSignalSpy>(m_cloud.get(), &IPointService::logged);
}

void TestAuthQRFlow::cleanup()
{
    // Work still running on the pool may use the environment or the database, so it has to end
    // before anything is released. After that each object goes before those it points to: the
    // service before its journal, and the bench last.
    QThreadPool::globalInstance()->waitForDone();
    m_logged.reset();
    m_lanSync.reset();
    m_journal.reset();
    m_cloud.reset();
    m_bench.reset();
}

QStringList TestAuthQRFlow::answerOf(const QJsonObject &args, const std::function<void()> &meanwhile)
{
    // The flow is held until this function returns, so it outlives its own asynchronous work.
    std::unique_ptr<IFlow> flow(FlowFactory::create("auth_qr", m_bench->env(), m_bench->services(), args));
    QFuture<QList<QJSValue>> future = flow->run();
    if (meanwhile)
        meanwhile();
    QDeadlineTimer deadline(10000);
    // The flow may need this thread's event loop for its socket and queued calls, so blocking on
    // the future could wait forever. Events are pumped in slices of up to 10 ms, for ten seconds
    // at most.
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The answer may be ready before the last pool task is done. Waiting for the pool and pumping
    // once more delivers queued signals, so the spies are up to date when the caller looks at
    // them.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // result() would block on an unfinished future, so a timeout gives a text that no expected
    // answer equals and the comparison fails readably.
    return future.isFinished() ? texts(future.result()) : QStringList{"<no answer>"};
}

// A failed sign-in leaves neither the stored nor the environment's pairing changed and announces nothing.
void TestAuthQRFlow::expectUnchanged()
{
    // The comparison is with the state of a new bench, so this suits only tests in which nobody
    // has signed in before. A failed check leaves just this function: the test is marked as failed
    // but its next lines still run.
    QCOMPARE(storedConfig(), QString());
    QCOMPARE(m_bench->env()->waiterConfig.get().toJson(), WaiterConfig().toJson());
    QVERIFY(!m_bench->env()->terminalUuid.isLocked());
    QCOMPARE(m_logged->count(), 0);
}

// The project's own hub issues a code; the terminal pairs by address, port and that code.
void TestAuthQRFlow::pairsWithTheHubByItsCode()
{
    // The name is "tr" only while the hub's environment is built and goes back to "wt" before the
    // terminal's flow runs; both environments live in this one process.
    qApp->setProperty("SHORT_APP_NAME", "tr");
    AppEnv hubEnv;
    qApp->setProperty("SHORT_APP_NAME", "wt");
    // is_master is what should make this service the hub; the role is checked below before a code
    // is requested.
    hubEnv.terminalConfig.set(TermianlConfig(QJsonObject{{"user_id", 5}, {"is_master", true}, {"name", "Касса"}}));
    LocalSync::SyncJournal hubJournal(&hubEnv);
    // No clock is passed, so unlike the terminal's service this hub does not run on m_clock.
    LocalSyncDBService hub(&hubEnv, &hubJournal, nullptr, new LoopbackNetwork, nullptr, new NoNetworkWatch);
    hub.run();
    QCOMPARE(int(hub.role()), int(LocalSyncDBService::Hub));
    // result() waits until the code has been issued. The 7 is the user the code is for, and it
    // comes back as user_id in the pairing expected below.
    const QString code = hub.issuePairingCode(7).result();
    QVERIFY(!code.isEmpty());

    RecordedLog log;
    // Address and code are padded with spaces on purpose: the flow has to trim both, as people
    // type or paste them.
    const QStringList answer = answerOf({{"host_ip", QStringLiteral(" %1 ").arg(TestSupport::ownLoopbackAddress())},
                                         {"port", hub.ownPresence().ws_port},
                                         {"code", QStringLiteral("  %1 ").arg(code)}});
    QCOMPARE(answer, QStringList{"false"});

    // The expected pairing joins the user of the code with the hub's own presence. QJsonObject
    // keeps its keys sorted, so the compact text can be compared with the stored row character by
    // character.
    const WaiterConfig expected(QJsonObject{{"user_id", 7}, {"hub", hub.ownPresence().toJson()}});
    QCOMPARE(storedConfig(), QString::fromUtf8(QJsonDocument(expected.toJson()).toJson(QJsonDocument::Compact)));
    QCOMPARE(m_bench->env()->waiterConfig.get().toJson(), expected.toJson());
    QVERIFY(m_bench->env()->terminalUuid.isLocked());
    QCOMPARE(m_logged->count(), 1);
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(code), qPrintable(line));
    // The hub is stopped while its journal and environment still exist; the locals are then
    // destroyed in reverse order, the service first.
    hub.stop();
}

void TestAuthQRFlow::hubRefusalsChangeNothing_data()
{
    // The mode travels as an int and is cast back in the test. A %1 in a description is filled in
    // there too, because the port is known only once the peer listens.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("description");
    using Mode = ScriptedPeer::Mode;
    QTest::newRow("other protocol") << int(Mode::Refuse) << "proto" << "Версии кассы и официанта несовместимы"
                                    << "Обновите приложения до одной версии";
    QTest::newRow("wrong code") << int(Mode::Refuse) << "code" << "Неверный или устаревший код"
                                << "Откройте окно QR на кассе и введите код с экрана";
    QTest::newRow("not a hub") << int(Mode::Refuse) << "unsupported" << "По этому адресу не главная касса"
                               << "Введите адрес и код из окна QR главной кассы";
    // An acceptance that carries no usable pairing must end like a refusal by something that is
    // not a hub, and must not store an empty hub.
    QTest::newRow("accepted without a pairing") << int(Mode::EmptyPairing) << "" << "По этому адресу не главная касса"
                                                << "Введите адрес и код из окна QR главной кассы";
    // A dropped connection and plain silence give the same answer: either way the user can only
    // check the address and port.
    QTest::newRow("connection closed") << int(Mode::Close) << "" << "Касса не отвечает" << "Проверьте адрес и порт: %1";
    QTest::newRow("silence") << int(Mode::Silent) << "" << "Касса не отвечает" << "Проверьте адрес и порт: %1";
}

void TestAuthQRFlow::hubRefusalsChangeNothing()
{
    QFETCH(int, mode);
    QFETCH(QString, reason);
    QFETCH(QString, message);
    QFETCH(QString, description);
    ScriptedPeer peer(ScriptedPeer::Mode(mode), reason);
    QVERIFY(peer.port() != 0);
    const QString target = QStringLiteral("127.0.0.1:%1").arg(peer.port());
    if (description.contains("%1"))
        description = description.arg(target);

    RecordedLog log;
    const QStringList answer = answerOf({{"host_ip", "127.0.0.1"}, {"port", peer.port()}, {"code", " 482913 "}}, [&] {
        // The other modes answer by themselves while answerOf() pumps events, so only silence
        // needs the clock moved.
        if (ScriptedPeer::Mode(mode) != ScriptedPeer::Mode::Silent)
            return;
        // The request is on its way; the hub's five seconds then pass on the channel's clock.
        QVERIFY(QTest::qWaitFor([&] { return !peer.requests.isEmpty(); }, 5000));
        // 4999 + 1 = 5000: events are handled once just short of the limit, then the last
        // millisecond reaches it. Time is moved only after the request has arrived, since time
        // passing before the wait began would not count towards it.
        m_clock.advance(4999);
        QCoreApplication::processEvents();
        m_clock.advance(1);
    });

    QCOMPARE(answer, (QStringList{message, description}));
    QCOMPARE(peer.requests.size(), 1);
    // The whole object is compared, so an extra field would fail as well. The code was typed as "
    // 482913 " and must arrive trimmed.
    QCOMPARE(peer.requests.first(), (QJsonObject{{"type", "pair"}, {"proto", 2}, {"code", "482913"}}));
    expectUnchanged();
    QCOMPARE(log.count(QStringLiteral("[FLOW][AUTHQR] status=error reason=pair msg=\"%1\" desc=\"%2\"")
                           .arg(message, description),
                       3),
             1);
    // The code is a secret even when the hub refuses it, so it must not appear in the log.
    QCOMPARE(log.count("482913"), 0);
}

void TestAuthQRFlow::argumentForms_data()
{
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<QString>("outcome"); // "stored", "no-hub" or "bad-address"
    // Used only by the "stored" rows; the other rows carry 0 as filler.
    QTest::addColumn<int>("storedUser");

    const QJsonObject hub = usableHub();
    QTest::newRow("ready pairing") << QJsonObject{{"user_id", 4}, {"hub", hub}} << "stored" << 4;
    // User id 0 is a valid value here and must not be taken for a missing one.
    QTest::newRow("ready pairing of user 0") << QJsonObject{{"user_id", 0}, {"hub", hub}} << "stored" << 0;
    // The QR code of the hub wins over an address form in the same object.
    QTest::newRow("ready pairing with a code") << QJsonObject{{"user_id", 4}, {"hub", hub}, {"host_ip", "10.0.0.1"},
                                                              {"port", 3000}, {"code", "111111"}}
                                               << "stored" << 4;
    // Without a code the address form does not count as one at all, so the answer is "no-hub" and
    // not "bad-address"; a code of spaces is treated the same way.
    QTest::newRow("address alone") << QJsonObject{{"host_ip", "10.0.0.1"}, {"port", 3000}} << "no-hub" << 0;
    QTest::newRow("blank code") << QJsonObject{{"host_ip", "10.0.0.1"}, {"port", 3000}, {"code", "  "}} << "no-hub" << 0;
    // The demonstration word is matched with its case. With a capital D it is an ordinary address,
    // and as no code comes with it the outcome is "no-hub".
    QTest::newRow("demo word in another case") << QJsonObject{{"host_ip", "Demodata"}} << "no-hub" << 0;
    QTest::newRow("hub of another version") << QJsonObject{{"user_id", 4}, {"hub", hubWith("v", 1)}} << "no-hub" << 0;
    QTest::newRow("hub without port") << QJsonObject{{"user_id", 4}, {"hub", hubWith("ws_port", 0)}} << "no-hub" << 0;
    QTest::newRow("hub without token") << QJsonObject{{"user_id", 4}, {"hub", hubWith("ws_token", "")}} << "no-hub" << 0;
    QTest::newRow("hub on link-local only")
        << QJsonObject{{"user_id", 4}, {"hub", hubWith("lan", QJsonArray{QJsonObject{{"ip", "169.254.0.5"}, {"prefix", 16}}})}}
        << "no-hub" << 0;
    QTest::newRow("hub that is no object") << QJsonObject{{"user_id", 4}, {"hub", "tr-hub"}} << "no-hub" << 0;

    // A code is always included, so these rows get past the "no-hub" check and fail on the address
    // or port. An undefined argument leaves its key out.
    const auto address = [](const QJsonValue &host, const QJsonValue &port) {
        QJsonObject args{{"code", "123456"}};
        if (!host.isUndefined())
            args.insert("host_ip", host);
        if (!port.isUndefined())
            args.insert("port", port);
        return args;
    };
    // Usable ports are 1 to 65535, so 0 and 65536 are the nearest values outside on either side.
    QTest::newRow("port 0") << address("10.0.0.1", 0) << "bad-address" << 0;
    QTest::newRow("port 65536") << address("10.0.0.1", 65536) << "bad-address" << 0;
    QTest::newRow("port missing") << address("10.0.0.1", QJsonValue::Undefined) << "bad-address" << 0;
    // The port must be a JSON number: text is not converted, and 3000.5 below is not cut down to
    // 3000.
    QTest::newRow("port as text") << address("10.0.0.1", "3000") << "bad-address" << 0;
    QTest::newRow("port with a fraction") << address("10.0.0.1", 3000.5) << "bad-address" << 0;
    QTest::newRow("address blank") << address("  ", 3000) << "bad-address" << 0;
    QTest::newRow("address missing") << address(QJsonValue::Undefined, 3000) << "bad-address" << 0;
}

void TestAuthQRFlow::argumentForms()
{
    QFETCH(QJsonObject, args);
    QFETCH(QString, outcome);
    QFETCH(int, storedUser);
    RecordedLog log;
    const QStringList answer = answerOf(args);

    if (outcome == "stored") {
        QCOMPARE(answer, QStringList{"false"});
        // Only user_id and hub are expected, which also shows that the address, port and code of
        // the third row are not stored.
        const QJsonObject expected{{"user_id", storedUser}, {"hub", args.value("hub")}};
        QCOMPARE(storedConfig(), QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
        QCOMPARE(m_bench->env()->waiterConfig.get().toJson(), expected);
        QVERIFY(m_bench->env()->terminalUuid.isLocked());
        QCOMPARE(m_logged->count(), 1);
        return;
    }
    if (outcome == "no-hub") {
        QCOMPARE(answer, (QStringList{"Не удалось подключиться к серверу.",
                                      "Отсканируйте QR-код главной кассы или введите код с её экрана"}));
    } else {
        QCOMPARE(answer, (QStringList{"Не удалось подключиться к кассе.",
                                      "Укажите адрес и порт из окна QR главной кассы"}));
    }
    // The outcome names of the table are at the same time the reasons written to the log, so
    // renaming one here breaks this check.
    QCOMPARE(log.count("[FLOW][AUTHQR] status=error reason=" + outcome, 3), 1);
    expectUnchanged();
}

void TestAuthQRFlow::signingInTwiceKeepsOneRow()
{
    QCOMPARE(answerOf({{"user_id", 4}, {"hub", usableHub()}}), QStringList{"false"});
    // The second sign-in replaces the user in the existing row, 4 by 6, instead of adding a row,
    // yet it is announced again.
    QCOMPARE(answerOf({{"user_id", 6}, {"hub", usableHub()}}), QStringList{"false"});
    QCOMPARE(rows("config", "WHERE key = 'waiter-config'"), 1);
    QCOMPARE(WaiterConfig(QJsonDocument::fromJson(storedConfig().toUtf8()).object()).user_id, 6);
    QCOMPARE(m_logged->count(), 2);
}

void TestAuthQRFlow::demoSeedsAFreshPointAndRerunsAlike()
{
    // The spy has to exist before the flow starts, or an early signal would be missed.
    QSignalSpy tables(m_bench->env(), &AppEnv::tablesChanged);
    RecordedLog log;
    // The demonstration word is trimmed and wins over both a code and a usable hub in the same
    // object.
    QCOMPARE(answerOf({{"host_ip", "  demodata "}, {"code", "999999"}, {"hub", usableHub()}}), QStringList{"false"});
    QCOMPARE(demoTables(), kSeeded);
    QCOMPARE(rows("user_general", "WHERE id = 1 AND firstname = 'Demo' AND pin = '3582' AND is_active = 1"), 1);
    // The demonstration's waiter may do everything: with no rights it could not take an order.
    QCOMPARE(rows("user_general", "WHERE id = 1 AND access = '" + QString(28, 'a') + "'"), 1);
    QCOMPARE(rows("menu", "WHERE price = 35000 AND name = 'Бургер'"), 1);
    QCOMPARE(rows("shift", "WHERE uuid = 'demo-shift-uuid-1' AND type = 'general' AND closed_at IS NULL"), 1);
    QCOMPARE(rows("sync"), 0);
    // The demonstration's pairing, user 1 with an empty hub, lives only in the environment;
    // nothing is written to config.
    QCOMPARE(storedConfig(), QString());
    QCOMPARE(m_bench->env()->waiterConfig.get().toJson(), (QJsonObject{{"user_id", 1}, {"hub", QJsonObject()}}));
    QVERIFY(m_bench->env()->terminalUuid.isLocked());
    QCOMPARE(m_logged->count(), 1);
    // The signal may come after the flow's answer, so it is waited for. Only the first one is
    // examined below.
    QVERIFY(QTest::qWaitFor([&] { return tables.count() > 0; }, 5000));
    const TableSet announced = tables.first().first().value<TableSet>();
    QCOMPARE(announced, (TableSet{"shift", "order", "hall", "table"}));

    // Entering again must succeed and leave the same counts, not double the rows.
    QCOMPARE(answerOf({{"host_ip", "demodata"}}), QStringList{"false"});
    QCOMPARE(demoTables(), kSeeded);
    QCOMPARE(log.count("3582"), 0);
}

void TestAuthQRFlow::demoPinIsASetting()
{
    // The setting is written before the flow runs because the PIN is taken from it while the
    // demonstration is entered; without it the PIN is 3582.
    ENVRepo::insertENV(AuthQRFlow::demoPinKey(), QStringLiteral("7409"));
    QCOMPARE(answerOf({{"host_ip", "demodata"}}), QStringList{"false"});
    QCOMPARE(rows("user_general", "WHERE id = 1 AND pin = '7409'"), 1);
}

void TestAuthQRFlow::demoRefusesAPointWithWorkingData_data()
{
    // row is a complete INSERT statement, and table names the one table whose count it raises from
    // 0 to 1.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("table");
    // This user shares id 1 with the demonstration's waiter but is another person, so matching by
    // id alone would overwrite him.
    QTest::newRow("a waiter with the demo user's id")
        << "INSERT INTO user_general (id, firstname, lastname, pin, is_active, created_at, updated_at)"
           " VALUES (1, 'Ivan', 'Petrov', '7777', 1, 0, 0)"
        << "user_general";
    QTest::newRow("a dish of the point")
        << "INSERT INTO menu (id, uuid, category_id, name, price, is_bulk, is_active, is_free_price, sort_position,"
           " created_at, updated_at) VALUES (9, 'menu-9', 1, 'Суп', 30000, 0, 1, 0, 5, 0, 0)"
        << "menu";
    QTest::newRow("a hall of the point")
        << "INSERT INTO hall (id, uuid, name, created_at, updated_at) VALUES (1, 'hall-terrace', 'Терраса', 0, 0)"
        << "hall";
    QTest::newRow("a payment type of the point")
        << "INSERT INTO payment_type (id, type, name, is_fiscal, is_active, icon, created_at, updated_at)"
           " VALUES (3, 'bonus', 'Бонусы', 0, 1, 'bonus', 0, 0)"
        << "payment_type";
}

void TestAuthQRFlow::demoRefusesAPointWithWorkingData()
{
    QFETCH(QString, row);
    QFETCH(QString, table);
    QSqlQuery insert;
    QVERIFY2(insert.exec(row), qPrintable(insert.lastError().text()));
    QStringList before = kEmpty;
    // For the dish row "menu=0" becomes "menu=1"; "menu_category=0" does not contain that text and
    // stays as it is.
    before.replaceInStrings(table + "=0", table + "=1");

    QSignalSpy tables(m_bench->env(), &AppEnv::tablesChanged);
    RecordedLog log;
    QCOMPARE(answerOf({{"host_ip", "demodata"}}),
             (QStringList{"Демонстрационный режим недоступен", "На терминале уже есть данные точки"}));
    QCOMPARE(demoTables(), before);
    QCOMPARE(rows("user_general", "WHERE pin = '3582'"), 0);
    QCOMPARE(log.count("[FLOW][AUTHQR] status=error reason=working-data", 3), 1);
    expectUnchanged();
    // A change notice could still be queued, so events are handled before the count is expected to
    // be zero.
    QCoreApplication::processEvents();
    QCOMPARE(tables.count(), 0);
}

void TestAuthQRFlow::demoJudgesWhatTheTerminalHolds_data()
{
    // enteredBefore says whether the demonstration is entered first, held lists the statements run
    // after that, and refused tells whether the next entry must be turned down.
    QTest::addColumn<bool>("enteredBefore");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<bool>("refused");

    // Id 2 is free after seeding, so the foreign hall, like the foreign user below, can stand
    // beside the demonstration's rows.
    const QString foreignHall = "INSERT INTO hall (id, uuid, name, created_at, updated_at)"
                                " VALUES (2, 'hall-terrace', 'Терраса', 0, 0)";
    const QString foreignUser = "INSERT INTO user_general (id, firstname, lastname, pin, is_active, created_at,"
                                " updated_at) VALUES (2, 'Ivan', 'Petrov', '7777', 1, 0, 0)";
    // The user is the demonstration's own id 1, so only the filled hub marks this pairing as a
    // real point's. Compact JSON of these values has no single quote and can sit inside the SQL
    // literal.
    const QString hubPairing = "INSERT INTO config (key, value, updated_at) VALUES ('waiter-config', '"
                               + QString::fromUtf8(QJsonDocument(QJsonObject{{"user_id", 1}, {"hub", usableHub()}})
                                                       .toJson(QJsonDocument::Compact))
                               + "', 0)";
    QTest::newRow("demonstration rows only") << true << QStringList() << false;
    QTest::newRow("plus orders and shifts") << true << kWaitersWork << false;
    QTest::newRow("plus a foreign hall") << true << (kWaitersWork + QStringList{foreignHall}) << true;
    QTest::newRow("plus a foreign user") << true << (kWaitersWork + QStringList{foreignUser}) << true;
    QTest::newRow("plus a stored hub pairing") << true << (kWaitersWork + QStringList{hubPairing}) << true;
    QTest::newRow("a stored hub pairing alone") << true << QStringList{hubPairing} << true;
    // The PIN sign-in stores the demonstration's user with no hub: that is the demonstration's own.
    QTest::newRow("plus the pairing of its PIN sign-in")
        << true << QStringList{R"(INSERT INTO config (key, value, updated_at) VALUES ('waiter-config', '{"hub":{},"user_id":1}', 0))"}
        << false;
    // One general shift is there, though not the demonstration's. It has to serve as it is, since
    // the test expects no shift to be added.
    QTest::newRow("a general shift of its own, the demonstration's gone")
        << true
        << QStringList{"DELETE FROM shift",
                       "INSERT INTO shift (uuid, type, number, user_id, created_at, updated_at)"
                       " VALUES ('general-3', 'general', 3, 1, 6, 6)"}
        << false;
    // The shift occupies id 1 before anything is seeded. The catalogue must still be written
    // around it, and the shift must not be overwritten or joined by another.
    QTest::newRow("a general shift with the demonstration shift's id on a fresh point")
        << false
        << QStringList{"INSERT INTO shift (id, uuid, type, number, created_at, updated_at)"
                       " VALUES (1, 'real-shift', 'general', 4, '2026-12-16T08:00:00.000Z', '2026-12-16T08:00:00.000Z')"}
        << false;
}

// Entering the demonstration is refused only where the terminal holds a real point's data; the
// waiter's own work in the demonstration point is kept exactly as it was.
void TestAuthQRFlow::demoJudgesWhatTheTerminalHolds()
{
    QFETCH(bool, enteredBefore);
    QFETCH(QStringList, held);
    QFETCH(bool, refused);
    if (enteredBefore)
        QCOMPARE(answerOf({{"host_ip", "demodata"}}), QStringList{"false"});
    QVERIFY(TestSupport::execAll(m_bench->db().database(), held));
    const QStringList before = pointRows();
    // Catalogue tables are left out because on a fresh point they are about to be filled, while
    // these rows must stay the same in both cases.
    const QStringList work = before.filter(QRegularExpression("^(shift|order|receipt|receipt_item|client|config): "));
    const QJsonObject configBefore = m_bench->env()->waiterConfig.get().toJson();
    // An earlier entry has already been counted, so the checks below use the difference and not
    // the absolute number.
    const qsizetype loggedBefore = m_logged->count();

    QSignalSpy tables(m_bench->env(), &AppEnv::tablesChanged);
    RecordedLog log;
    const QStringList answer = answerOf({{"host_ip", "demodata"}});
    if (refused) {
        QCOMPARE(answer, (QStringList{"Демонстрационный режим недоступен", "На терминале уже есть данные точки"}));
        QCOMPARE(pointRows(), before);
        QCOMPARE(log.count("[FLOW][AUTHQR] status=error reason=working-data", 3), 1);
        QCOMPARE(m_bench->env()->waiterConfig.get().toJson(), configBefore);
        QCOMPARE(m_logged->count(), loggedBefore);
        QCoreApplication::processEvents();
        QCOMPARE(tables.count(), 0);
        return;
    }
    QCOMPARE(answer, QStringList{"false"});
    QCOMPARE(log.count("status=error"), 0);
    // An intact demonstration point is entered without a single write.
    if (enteredBefore)
        QCOMPARE(pointRows(), before);
    // On a fresh point this also shows that no config row and no second shift were written.
    QCOMPARE(pointRows().filter(QRegularExpression("^(shift|order|receipt|receipt_item|client|config): ")), work);
    QStringList catalogue = demoTables();
    // The shift count is dropped because the waiter's work adds shifts: after kWaitersWork there
    // are three, not one. The other six counts must equal the seeded ones.
    catalogue.removeLast();
    QCOMPARE(catalogue, kSeeded.mid(0, kSeeded.size() - 1));
    QCOMPARE(m_bench->env()->waiterConfig.get().toJson(), (QJsonObject{{"user_id", 1}, {"hub", QJsonObject()}}));
    QCOMPARE(m_logged->count(), loggedBefore + 1);
}

// The demonstration's rows that went missing or were changed are written again, each with its own
// columns only; every other row, and the waiter's stop list and favourites on a dish, stay untouched.
void TestAuthQRFlow::demoEnteredAgainWritesOnlyWhatIsMissingOrChanged()
{
    QCOMPARE(answerOf({{"host_ip", "demodata"}}), QStringList{"false"});
    // One demonstration row is removed and one is changed, while the waiter's marks on dish 2 are
    // left alone; each should lead to its own kind of write, or to none.
    QVERIFY(TestSupport::execAll(m_bench->db().database(), kWaitersWork + QStringList{
        "DELETE FROM `table` WHERE id = 2",
        "UPDATE menu SET price = 100 WHERE id = 1",
        "CREATE TABLE written (what TEXT)",
    }));
    for (const char *table : {"user_general", "hall", "table", "menu_category", "menu", "payment_type", "shift"}) {
        for (const char *change : {"INSERT", "UPDATE", "DELETE"}) {
            QSqlQuery trigger;
            // The triggers are created after the setup statements and before the second entry, so
            // written holds only what the flow itself does to these tables.
            QVERIFY2(trigger.exec(QStringLiteral("CREATE TRIGGER written_%1_%2 AFTER %2 ON `%1` BEGIN"
                                                 " INSERT INTO written VALUES ('%1 %2'); END")
                                      .arg(QLatin1String(table), QLatin1String(change))),
                     qPrintable(trigger.lastError().text()));
        }
    }
    // A new PIN makes the stored demonstration user out of date, which is the third difference the
    // flow has to find.
    ENVRepo::insertENV(AuthQRFlow::demoPinKey(), QStringLiteral("7409"));

    QCOMPARE(answerOf({{"host_ip", "demodata"}}), QStringList{"false"});
    QStringList written;
    QSqlQuery query("SELECT what FROM written ORDER BY rowid");
    while (query.next())
        written << query.value(0).toString();
    // Exactly three writes, in the order they were made. Replacing a whole row would show as an
    // INSERT and would reset columns the demonstration does not own.
    QCOMPARE(written, (QStringList{"user_general UPDATE", "table INSERT", "menu UPDATE"}));
    QCOMPARE(rows("user_general", "WHERE id = 1 AND pin = '7409'"), 1);
    QCOMPARE(rows("table", "WHERE id = 2 AND name = 'Стол 2'"), 1);
    QCOMPARE(rows("menu", "WHERE id = 1 AND price = 35000"), 1);
    QCOMPARE(rows("menu", "WHERE id = 2 AND is_stopped = 1 AND is_favorite = 1"), 1);
    // The closed demonstration shift is a change made by the waiter, so it must not be reopened or
    // reset.
    QCOMPARE(rows("shift", "WHERE uuid = 'demo-shift-uuid-1' AND closed_at = 5"), 1);
    // The two open shifts are general-2 and personal-1 from kWaitersWork; a third would mean that
    // the flow had opened one itself.
    QCOMPARE(rows("shift", "WHERE closed_at IS NULL"), 2);
}

void TestAuthQRFlow::demoFailingStatementLeavesNoRow()
{
    QSqlQuery trigger;
    // ABORT undoes only the refused INSERT, not earlier statements of the same transaction. Empty
    // tables afterwards therefore show that the flow itself takes back what it had written.
    QVERIFY(trigger.exec("CREATE TRIGGER refuse_shift BEFORE INSERT ON shift BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    RecordedLog log;
    const QStringList answer = answerOf({{"host_ip", "demodata"}});
    // Only the number of texts and the message are fixed; the description is left open.
    QCOMPARE(answer.size(), 2);
    QCOMPARE(answer.first(), QStringLiteral("Не удалось подключиться к серверу."));
    QCOMPARE(demoTables(), kEmpty);
    // Unlike the other failures, this record goes straight from the status to msg, with no reason.
    QCOMPARE(log.count("[FLOW][AUTHQR] status=error msg=", 3), 1);
    QCOMPARE(log.count("3582"), 0);
    expectUnchanged();
}

void TestAuthQRFlow::dispatchRecordsHideSecrets_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<QString>("secret");
    QTest::newRow("pairing code") << "auth_qr" << QJsonObject{{"host_ip", "10.0.0.1"}, {"port", 3000}, {"code", "482913"}}
                                  << "482913";
    // The token sits one level down, inside the hub object, so hiding only top-level fields would
    // let it through.
    QTest::newRow("hub token") << "auth_qr" << QJsonObject{{"user_id", 4}, {"hub", usableHub()}} << "hub-secret-token";
    // The same field name, code, carries a PIN in these flows, so hiding must work for them too
    // and not for auth_qr alone.
    QTest::newRow("PIN") << "init_user_flow" << QJsonObject{{"code", "5931"}} << "5931";
    QTest::newRow("PIN, synchronous sign-in") << "auth_pin_code" << QJsonObject{{"code", "5931"}} << "5931";
}

void TestAuthQRFlow::dispatchRecordsHideSecrets()
{
    QFETCH(QString, key);
    QFETCH(QJsonObject, args);
    QFETCH(QString, secret);
    // Only the text of the record is built; no flow is created or run.
    const QString record = FlowLog::request(key, args);
    // The record still has to name the flow, so leaving everything out would not pass.
    QVERIFY(record.startsWith("[FLOW] name=") && record.contains(key));
    QVERIFY2(!record.contains(secret), qPrintable(record));
}

// Supplies main() with the application object that qApp and the event loop need. The .moc include
// has to follow because a Q_OBJECT class declared in a .cpp file gets its generated code that way.
QTEST_MAIN(TestAuthQRFlow)
#include "tst_authqrflow.moc"

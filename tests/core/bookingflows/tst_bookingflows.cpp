/*
 * Drives booking_table_flow, delete_booking_table_flow, open_order_booking_flow and
 * booking_advance_flow end to end and compares what they leave behind. init() seeds the point
 * database, starts a loopback HTTP server and plugs OrdersCloud into the services, so an orders
 * document travels from the flow through VLAPI to that server. run() starts a flow by its key and
 * pumps events until it answers: an empty list means success, a refusal gives a title and a
 * description. The tests then look at the recorded requests, the stored rows, the "sync" journal,
 * the current order in AppEnv and the tablesChanged signal. The helpers go through the default
 * database connection, so they depend on the bench being set up first.
 */
#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "models/entity/user.h"
#include "services/env/appenv.h"
#include "services/ordernumber/ordernumberservice.h"
#include "services/syncdb/isyncdbservice.h"
#include "services/vlapi/httprunners.h"
#include "services/vlapi/vlapi.h"
#include "shared/datetimeutils.h"
#include "shared/pooltask.h"

#include "emptyflowbench.h"
#include "fakecloudserver.h"
#include "fixturerows.h"
#include "recordedlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;
// addColumn<Answer>() and QFETCH carry their values in a QVariant, which needs this registration.
// The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FakeCloudServer::Answer)

namespace {

// Handed to insertRow() with each seeded row and also used as the deleted_at of rows removed
// before the test. A flow stamps its own time, so a row still holding kTime shows that the flow
// left it alone.
const QString kTime = QStringLiteral("2026-12-16T08:00:00.000Z");
const QByteArray kToken = R"({"access_token":"access-secret","refresh_token":"refresh-secret","expires_in":3600})";

// The cloud sync service as far as the booking flows use it: one document of the "orders" resource
// to the back end at once, routed by its "type_operation".
class OrdersCloud : public ISyncDBService
{
public:
    // The api pointer is borrowed. The fixture owns the VLAPI and releases it after this object.
    explicit OrdersCloud(VLAPI *api) : ISyncDBService(nullptr), m_api(api) {}
    void run() override {}
    void stop() override {}
    bool isConnect() const override { return true; }
    QFuture<QJsonObject> httpRequestFuture(const QJsonObject &document) override
    {
        QJsonObject body = document.value("orders").toObject();
        // take() reads the operation and removes it from the body in one step, so it is not sent
        // to the server; createBooking() asserts that.
        const QString operation = body.take("type_operation").toString();
        // Copied into a local so that the lambda captures the pointer itself and not this; the
        // pool task then does not touch the OrdersCloud object.
        VLAPI *api = m_api;
        // result() blocks until the HTTP answer is there, so the waiting is moved to a pool thread
        // while the main thread goes on processing events in run().
        return startOnPool(QThreadPool::globalInstance(), [api, body, operation]() -> QJsonObject {
            // Used by patch and delete. Uuid "o" gives "/orders/o", which the server sees as
            // "/terminal/v1/orders/o"; a create goes to the bare "/orders".
            const QString path = "/orders/" + body.value("uuid").toString();
            if (operation == "post")
                return api->requestCreate(body, "/orders").result();
            if (operation == "patch")
                return api->requestPatch(body, path).result();
            // Whatever is neither "post" nor "patch" ends here. The deletion time leaves the body
            // and is passed as an argument; deleteBooking() reads it back from the query of the
            // request.
            return api->requestDelete(path, parseDateTime(body.value("deleted_at").toString())).result();
        });
    }

private:
    VLAPI *m_api;
};

bool row(const QString &table, const QVariantMap &values)
{
    return TestSupport::insertRow(QSqlDatabase::database(), table, values, kTime);
}

// Logs the driver's message with the statement, because a QVERIFY around this call would report no
// more than a false result.
bool exec(const QString &sql)
{
    QSqlQuery query;
    if (query.exec(sql))
        return true;
    qWarning() << query.lastError().text() << sql;
    return false;
}

// Reads the first column of the first row. A failed query or an empty result gives a text in angle
// brackets instead of an empty value, so a comparison with an empty string does not pass by
// accident.
QVariant value(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<%1>").arg(query.lastError().text());
    return query.value(0);
}

// Reads the first column of the whole result as text. NULL turns into an empty string, and in SQL
// a NULL operand makes a whole || chain NULL, so the queries wrap nullable columns in IFNULL to
// keep the other parts visible.
QStringList column(const QString &sql)
{
    QStringList out;
    QSqlQuery query;
    if (!query.exec(sql))
        return {QStringLiteral("<%1>").arg(query.lastError().text())};
    while (query.next())
        out << query.value(0).toString();
    return out;
}

// "table:entity" of every journal row, in journal order.
QStringList journal()
{
    return column("SELECT name || ':' || entity_uuid FROM sync ORDER BY rowid");
}

// The sorted keys of the newest journal body of the entity.
QStringList journalKeys(const QString &entityUuid)
{
    // value() takes the first row, so the descending rowid order is what selects the newest body.
    // If the entity has no journal row, the bracketed text from value() does not parse as JSON and
    // the key list comes out empty.
    const QString body = value(QStringLiteral("SELECT body FROM sync WHERE entity_uuid = '%1' ORDER BY rowid DESC")
                                   .arg(entityUuid))
                             .toString();
    QStringList keys = QJsonDocument::fromJson(body.toUtf8()).object().keys();
    keys.sort();
    return keys;
}

// Takes its argument by value because QStringList::sort() works in place. Expected keys can then
// be written as a literal in whatever order reads best and still match journalKeys().
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The four booking flows over a point with an open general shift "g" and waiter 3 signed in, against
// the cloud back end on loopback for the orders resource.
class TestBookingFlows : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and, for data-driven tests,
    // around each data row, so no rows or requests carry over between cases.
    void init();
    void cleanup();

    void createBooking();
    void changeBooking();
    // Qt Test pairs a test with its table by the _data suffix; rename both together.
    void bookingRefusedWritesNothing_data();
    void bookingRefusedWritesNothing();
    void bookingForAnAdvanceBecomesCurrent_data();
    void bookingForAnAdvanceBecomesCurrent();

    void deleteBooking_data();
    void deleteBooking();
    void deleteRefusals_data();
    void deleteRefusals();

    void openOrderCopiesPrepaidItems();
    void openOrderRefusals_data();
    void openOrderRefusals();

    void advance_data();
    void advance();
    void advanceRefusals_data();
    void advanceRefusals();

private:
    QStringList run(const QString &key, const QJsonObject &args);
    QStringList requests() const;
    QJsonObject lastBody() const;
    // A booking "b" of order "o" (no shift) linked to tables "tA" and "tB".
    void addBooking(const QString &orderShift = QString());

    // Members are destroyed in reverse order of declaration, which is the order cleanup() uses.
    // m_cloud holds a bare pointer to m_api, and m_numbers is built on the environment and logic
    // of m_bench, so the users have to stay below what they use.
    std::unique_ptr<TestSupport::EmptyFlowBench> m_bench;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<VLAPI> m_api;
    std::unique_ptr<OrdersCloud> m_cloud;
    std::unique_ptr<OrderNumberService> m_numbers;
    std::unique_ptr<QSignalSpy> m_tables;
    // Answer to each request other than the token one. The handler reads it when a request
    // arrives, so a test can replace it after init() and before run().
    Answer m_ordersAnswer;
};

void TestBookingFlows::init()
{
    qApp->setProperty("SHORT_APP_NAME", "wt");
    m_bench = std::make_unique<TestSupport::EmptyFlowBench>();
    QVERIFY(m_bench->isValid());
    AppEnv *env = m_bench->env();
    QVERIFY(row("shift", {{"uuid", "g"}, {"type", "general"}, {"number", 5}, {"user_id", 3}}));
    // The inactive status gets the lower id on purpose: a flow that picked the lowest id without
    // looking at is_active would store "archived", and createBooking() and changeBooking() expect
    // "new".
    QVERIFY(row("order_status", {{"id", 2}, {"name", "new"}, {"is_active", 1}}));
    QVERIFY(row("order_status", {{"id", 1}, {"name", "archived"}, {"is_active", 0}}));
    // The two entities differ in taxation, so a receipt shows which one it was built from: le1
    // goes with "osn" and le2 with "usn".
    QVERIFY(row("legal_entity", {{"id", 1}, {"uuid", "le1"}, {"taxation", "osn"}}));
    QVERIFY(row("legal_entity", {{"id", 2}, {"uuid", "le2"}, {"taxation", "usn"}}));
    // The shift exists both as a row and as the environment's current general shift. It has no
    // closing time here, which is what makes it open; openOrderRefusals() replaces it.
    Shift general;
    general.setUuid("g");
    env->generalShift.set(general);
    User waiter;
    // This id comes back as created_by = 3 in the rows the flows write.
    waiter.id = 3;
    env->user.set(waiter);
    // The model loads asynchronously, so it has to start after the legal_entity rows are in and
    // finish before a flow asks for a taxation.
    QFuture<void> entities = env->legalEntityModel.update();
    QVERIFY(QTest::qWaitFor([&] { return entities.isFinished(); }, 5000));

    m_server = std::make_unique<FakeCloudServer>();
    QVERIFY(m_server->start());
    // The shared network manager outlives the fixture. Dropping its cached connections keeps a new
    // test from reusing one that was opened to the previous test's server.
    sharedNetworkAccessManager()->clearConnectionCache();
    m_ordersAnswer = Answer::json(200, R"({"ok":true})");
    m_server->setHandler([this](const Request &request) {
        return request.path.endsWith("/oauth/token") ? Answer::json(200, kToken) : m_ordersAnswer;
    });
    m_api = std::make_unique<VLAPI>();
    m_api->setHost(FakeCloudServer::cloudHost());
    // The token is fetched ahead of the flows, and its request is then cleared from the server's
    // record. Without the clearing, requestCount() would start above zero and the tests expecting
    // no request would fail.
    QFuture<QJsonObject> token = m_api->requestToken("point", "terminal-1");
    QVERIFY(QTest::qWaitFor([&] { return token.isFinished(); }, 10000));
    m_server->clearRequests();
    m_cloud = std::make_unique<OrdersCloud>(m_api.get());
    m_numbers = std::make_unique<OrderNumberService>(env, m_bench->logic());
    // The bench receives bare pointers while the fixture keeps ownership, so both services must
    // stay alive as long as a flow can run.
    m_bench->services().backSyncDbService = m_cloud.get();
    m_bench->services().orderNumberService = m_numbers.get();
    // Created last, so the spy does not count signals emitted during the setup above.
    m_tables = std::make_unique<QSignalSpy>(env, &AppEnv::tablesChanged);
}

void TestBookingFlows::cleanup()
{
    // Pool tasks from OrdersCloud use the VLAPI through a bare pointer, so they have to end before
    // the members are released. The resets then go from the users down to the bench they were
    // built on.
    QThreadPool::globalInstance()->waitForDone();
    m_tables.reset();
    m_numbers.reset();
    m_cloud.reset();
    m_api.reset();
    m_server.reset();
    m_bench.reset();
    sharedNetworkAccessManager()->clearConnectionCache();
}

QStringList TestBookingFlows::run(const QString &key, const QJsonObject &args)
{
    // Owned for the whole of run(), so the flow object outlives its future and the pool work
    // waited for below.
    std::unique_ptr<IFlow> flow(FlowFactory::create(key, m_bench->env(), m_bench->services(), args));
    QFuture<QList<QJSValue>> future = flow->run();
    // The loop pumps events instead of blocking on the future, since queued calls and network
    // replies of the main thread need a running event loop. A flow that hangs ends the loop after
    // 20 seconds.
    QDeadlineTimer deadline(20000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The future may finish while pool tasks are still busy. Waiting for them and then processing
    // events once delivers what they queued, such as signals, before the test looks at the
    // results.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // Tested before result(), which would block on an unfinished future and defeat the deadline.
    if (!future.isFinished())
        return {"<no answer>"};
    QStringList out;
    for (const QJSValue &value : future.result())
        out << value.toString();
    return out;
}

// "METHOD path" of every orders request.
QStringList TestBookingFlows::requests() const
{
    QStringList out;
    for (const Request &request : m_server->requests())
        out << QStringLiteral("%1 %2").arg(QString::fromLatin1(request.method), request.path);
    return out;
}

// Body of the latest request as an object; a body that is no JSON object gives an empty one, and
// the comparisons on its fields then fail.
QJsonObject TestBookingFlows::lastBody() const
{
    return QJsonDocument::fromJson(m_server->lastRequest().body).object();
}

void TestBookingFlows::addBooking(const QString &orderShift)
{
    // An empty orderShift is stored as NULL, not as an empty text, which is how an order that was
    // not opened in a shift looks. The status "confirmed" is none of the seeded ones, so
    // changeBooking() can see that the flow rewrites it.
    QVERIFY(row("order", {{"uuid", "o"}, {"shift_uuid", orderShift.isEmpty() ? QVariant() : orderShift},
                          {"status", "confirmed"}, {"source", "local"}}));
    QVERIFY(row("table_booking", {{"uuid", "b"}, {"order_uuid", "o"}, {"number_guests", 6}, {"name", "Анна"}}));
    QVERIFY(row("table_booking_to_table", {{"uuid", "lA"}, {"table_booking_uuid", "b"}, {"table_uuid", "tA"}}));
    QVERIFY(row("table_booking_to_table", {{"uuid", "lB"}, {"table_booking_uuid", "b"}, {"table_uuid", "tB"}}));
}

// ---- booking_table_flow ----

void TestBookingFlows::createBooking()
{
    // number_guests is given as text, the form the flow counts; changeBooking() covers the JSON
    // number. Just the second table has seats, so the value 4 must turn up at index 1 of the sent
    // links.
    const QJsonObject booking{{"table_uuids", QJsonArray{QJsonObject{{"table_uuid", "tA"}},
                                                         QJsonObject{{"table_uuid", "tB"}, {"seats", 4}}}},
                              {"number_guests", "4"}, {"start_at", "2026-12-20 19:00"}, {"end_at", "2026-12-20 21:00"},
                              {"min_order_amount", 500000}, {"client_uuid", "c1"}, {"phone_number", "+79001234567"},
                              {"name", "Анна"}, {"comment", "у окна"}};
    QCOMPARE(run("booking_table_flow", {{"booking", booking}}), QStringList());

    QCOMPARE(requests(), QStringList{"POST /terminal/v1/orders"});
    const QJsonObject sent = lastBody();
    QVERIFY(!sent.contains("type_operation"));
    const QString bookingUuid = value("SELECT uuid FROM table_booking").toString();
    // ORDER is a reserved word in SQL, so the table name has to be quoted in each query.
    const QString orderUuid = value("SELECT uuid FROM \"order\"").toString();
    // 36 characters is a UUID without braces: 32 hex digits and 4 hyphens. With braces it would be
    // 38.
    QCOMPARE(bookingUuid.size(), 36);
    QCOMPARE(sent.value("uuid").toString(), orderUuid);
    QCOMPARE(sent.value("status").toString(), QStringLiteral("new"));
    const QJsonObject sentBooking = sent.value("tableBooking").toObject();
    QCOMPARE(sentBooking.value("uuid").toString(), bookingUuid);
    QCOMPARE(sentBooking.value("client_uuid").toString(), QStringLiteral("c1"));
    const QJsonArray sentLinks = sentBooking.value("tableBookingToTables").toArray();
    QCOMPARE(sentLinks.size(), 2);
    QCOMPARE(sentLinks.at(1).toObject().value("seats").toInt(), 4);
    QCOMPARE(sentLinks.at(1).toObject().value("table_booking_uuid").toString(), bookingUuid);
    QCOMPARE(sentLinks.at(0).toObject().value("created_by").toInt(), 3);

    QCOMPARE(column("SELECT number_guests || '|' || start_at || '|' || min_order_amount || '|' || name || '|' "
                    "|| created_by || '|' || order_uuid FROM table_booking"),
             QStringList{"4|2026-12-20 19:00|500000|Анна|3|" + orderUuid});
    // A new booking's order stays outside the shift although a general shift is open;
    // open_order_booking_flow is what puts it in.
    QCOMPARE(column("SELECT status || '|' || source || '|' || source_type || '|' || number_guests || '|' || client_uuid"
                    " || '|' || comment || '|' || IFNULL(shift_uuid, 'no shift') FROM \"order\""),
             QStringList{"new|local|self|4|c1|у окна|no shift"});
    QCOMPARE(column("SELECT table_uuid FROM table_booking_to_table WHERE table_booking_uuid = '" + bookingUuid
                    + "' AND deleted_at IS NULL ORDER BY table_uuid"),
             (QStringList{"tA", "tB"}));
    // One distinct value over two links means the flow takes the time once and stamps both rows
    // with it.
    QCOMPARE(column("SELECT COUNT(DISTINCT created_at) FROM table_booking_to_table"), QStringList{"1"});
    // The uuids are generated, so the part from the colon on is cut off and the table names alone
    // are compared. What remains fixes the order of writing: links, then the booking, then the
    // order.
    QStringList tables = journal().replaceInStrings(QRegularExpression(":.*"), "");
    QCOMPARE(tables, (QStringList{"table_booking_to_table", "table_booking_to_table", "table_booking", "order"}));
    // client_uuid is part of the tableBooking sent to the back end, but the point journals it with
    // the order and not with the booking.
    QCOMPARE(journalKeys(bookingUuid),
             sorted({"uuid", "created_by", "created_at", "updated_at", "number_guests", "start_at", "end_at",
                     "min_order_amount", "phone_number", "name", "comment", "order_uuid"}));
    QCOMPARE(journalKeys(orderUuid), sorted({"uuid", "created_at", "created_by", "status", "number_guests", "comment",
                                             "client_uuid", "source", "source_type", "updated_at"}));
    // The signal can arrive after the flow's answer, so the test waits with events running instead
    // of reading the spy at once.
    QVERIFY(QTest::qWaitFor([&] { return m_tables->count() > 0; }, 5000));
    QCOMPARE(m_tables->first().first().value<TableSet>(),
             (TableSet{"order", "table_booking", "table_booking_to_table"}));
    // Without an advance or prepayment flag the new order does not become the current one.
    QCOMPARE(m_bench->env()->order.get().uuid(), QString());
}

void TestBookingFlows::changeBooking()
{
    addBooking();
    // Compared with the stored links, tA is kept, tB is dropped and tC is new, while "tD" is a
    // bare string with no table_uuid to read. No name is given although "Анна" is stored, and the
    // expected row has it empty: a field left out is cleared, not kept.
    const QJsonObject booking{{"uuid", "b"},
                              {"table_uuids", QJsonArray{QJsonObject{{"table_uuid", "tA"}},
                                                         QJsonObject{{"table_uuid", "tC"}}, "tD"}},
                              {"number_guests", 2}, {"comment", "перенос"}};
    QCOMPARE(run("booking_table_flow", {{"booking", booking}}), QStringList());

    QCOMPARE(requests(), QStringList{"PATCH /terminal/v1/orders/o"});
    const QJsonArray sentLinks = lastBody().value("tableBooking").toObject().value("tableBookingToTables").toArray();
    QCOMPARE(sentLinks.size(), 3);
    // The kept table goes out under its existing link uuid lA instead of getting a new one.
    QCOMPARE(sentLinks.at(0).toObject().value("uuid").toString(), QStringLiteral("lA"));
    QCOMPARE(sentLinks.at(2).toObject().value("table_uuid").toString(), QString());

    // The empty entry is the link made from the bare "tD"; an empty or NULL table_uuid sorts ahead
    // of the named tables.
    QCOMPARE(column("SELECT table_uuid FROM table_booking_to_table WHERE deleted_at IS NULL ORDER BY table_uuid"),
             (QStringList{"", "tA", "tC"}));
    QCOMPARE(column("SELECT uuid FROM table_booking_to_table WHERE deleted_at IS NOT NULL"), QStringList{"lB"});
    // A dropped link stays in the table with deleted_at set, and updated_at gets the very same
    // time.
    QCOMPARE(value("SELECT deleted_at = updated_at FROM table_booking_to_table WHERE uuid = 'lB'").toInt(), 1);
    // The link to tA did not change, so nothing is journalled for it.
    QVERIFY(!journal().contains("table_booking_to_table:lA"));
    QCOMPARE(journalKeys("lB"), sorted({"uuid", "created_at", "updated_at", "deleted_at"}));
    // A number sent as a JSON number is no count of guests; the order's status goes back to the first active.
    QCOMPARE(column("SELECT IFNULL(number_guests, 0) || '|' || IFNULL(name, '') || '|' || IFNULL(phone_number, '') FROM table_booking"),
             QStringList{"0||"});
    QCOMPARE(column("SELECT status || '|' || IFNULL(client_uuid, 'none') || '|' || comment FROM \"order\""),
             QStringList{"new|none|перенос"});
    // Unlike the body for a new order, this one has no created_by, since a change does not touch
    // the author.
    QCOMPARE(journalKeys("o"), sorted({"uuid", "created_at", "updated_at", "status", "number_guests", "comment",
                                       "client_uuid", "source", "source_type"}));
}

void TestBookingFlows::bookingRefusedWritesNothing_data()
{
    // "sent" tells on which side of the HTTP call the refusal falls: 0 means before the back end
    // was asked, 1 means after. The marker "<db>" in "expected" stands for an error text that
    // comes from the database and is not spelled out here.
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("sent");
    const Answer ok = Answer::json(200, "{}");
    // A message from the back end is expected as both title and description, in place of the
    // flow's own title.
    QTest::newRow("back end refuses") << "" << Answer::json(422, R"({"message":"Стол занят"})") << ""
                                      << QStringList{"Стол занят", "Стол занят"} << 1;
    QTest::newRow("unknown booking") << "b-missing" << ok << ""
                                     << QStringList{"Не удалось сохранить бронирование", "Не найдено бронирование"} << 0;
    // The trigger lets the HTTP call succeed and then aborts the booking insert. createBooking()
    // shows links journalled ahead of the booking, so zero links and zero journal rows at the end
    // mean the whole local write is undone.
    QTest::newRow("point write fails after the back end accepted")
        << "" << ok << "CREATE TRIGGER refuse BEFORE INSERT ON table_booking BEGIN SELECT RAISE(ABORT, 'disk'); END"
        << QStringList{"<db>"} << 1;
}

void TestBookingFlows::bookingRefusedWritesNothing()
{
    QFETCH(QString, uuid);
    QFETCH(Answer, answer);
    QFETCH(QString, trigger);
    QFETCH(QStringList, expected);
    QFETCH(int, sent);
    m_ordersAnswer = answer;
    if (!trigger.isEmpty())
        QVERIFY(exec(trigger));
    RecordedLog log;
    const QStringList got = run("booking_table_flow",
                                {{"booking", QJsonObject{{"uuid", uuid}, {"table_uuids", QJsonArray{QJsonObject{{"table_uuid", "tA"}}}}}}});
    // For the database error the test settles for two texts with a title that is not empty; the
    // other cases compare the exact wording.
    if (expected == QStringList{"<db>"}) {
        QCOMPARE(got.size(), 2);
        QVERIFY(!got.first().isEmpty());
    } else {
        QCOMPARE(got, expected);
    }
    QCOMPARE(m_server->requestCount(), sent);
    QCOMPARE(value("SELECT COUNT(*) FROM table_booking").toInt(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM table_booking_to_table").toInt(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM sync").toInt(), 0);
    QCOMPARE(log.count("[FLOW][BOOKINGTABLE] status=error msg=", 2), 1);
    // Gives a queued tablesChanged one more chance to arrive, so that the zero below is not merely
    // a signal still waiting.
    QCoreApplication::processEvents();
    QCOMPARE(m_tables->count(), 0);
}

void TestBookingFlows::bookingForAnAdvanceBecomesCurrent_data()
{
    // The flag is the name of the argument set to true. "is_other" shows that an unrelated key
    // does not make the order current.
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("current");
    QTest::newRow("advance") << "is_advance" << true;
    QTest::newRow("prepayment") << "is_prepayment" << true;
    QTest::newRow("neither") << "is_other" << false;
}

void TestBookingFlows::bookingForAnAdvanceBecomesCurrent()
{
    QFETCH(QString, flag);
    QFETCH(bool, current);
    addBooking();
    QCOMPARE(run("booking_table_flow", {{"booking", QJsonObject{{"uuid", "b"}, {flag, true}}}}), QStringList());
    QCOMPARE(m_bench->env()->order.get().uuid(), current ? QStringLiteral("o") : QString());
}

// ---- delete_booking_table_flow ----

void TestBookingFlows::deleteBooking_data()
{
    // Empty leaves the order's shift NULL; "g" stands for an order that was already opened, which
    // has to survive the removal of its booking.
    QTest::addColumn<QString>("orderShift");
    QTest::newRow("order never opened") << "";
    QTest::newRow("order opened in a shift") << "g";
}

void TestBookingFlows::deleteBooking()
{
    QFETCH(QString, orderShift);
    addBooking(orderShift);
    // Removed before the test. It must keep kTime and stay out of the journal, so the flow may
    // stamp just the links that are still live.
    QVERIFY(row("table_booking_to_table", {{"uuid", "lOld"}, {"table_booking_uuid", "b"}, {"table_uuid", "tZ"},
                                           {"deleted_at", kTime}}));
    // Of the two advances the unpaid one goes together with its item, while the paid one stays.
    QVERIFY(row("receipt", {{"uuid", "rPending"}, {"order_uuid", "o"}, {"type", "advance"}, {"is_paid", 0}}));
    QVERIFY(row("receipt_item", {{"uuid", "iPending"}, {"receipt_uuid", "rPending"}}));
    QVERIFY(row("receipt", {{"uuid", "rPaid"}, {"order_uuid", "o"}, {"type", "advance"}, {"is_paid", 1}}));

    QCOMPARE(run("delete_booking_table_flow", {{"uuid", "b"}}), QStringList());

    QCOMPARE(requests(), QStringList{"DELETE /terminal/v1/orders/o"});
    // The time sent to the back end is the reference for the local rows: the same instant has to
    // be stored at the point, so both sides agree on when the booking was deleted.
    const QDateTime deletedAt = parseDateTime(m_server->lastRequest().queryValue("deleted_at"));
    QVERIFY(deletedAt.isValid());
    // Rebuilt in UTC with milliseconds, the text form of kTime, because the column is compared as
    // text.
    const QString stamp = deletedAt.toUTC().toString(Qt::ISODateWithMs);
    QCOMPARE(column("SELECT uuid FROM table_booking WHERE deleted_at = '" + stamp + "' AND updated_at = deleted_at"),
             QStringList{"b"});
    QCOMPARE(column("SELECT uuid FROM table_booking_to_table WHERE deleted_at = '" + stamp + "' ORDER BY uuid"),
             (QStringList{"lA", "lB"}));
    QCOMPARE(value("SELECT deleted_at FROM table_booking_to_table WHERE uuid = 'lOld'").toString(), kTime);
    QCOMPARE(column("SELECT uuid FROM receipt WHERE deleted_at IS NOT NULL"), QStringList{"rPending"});
    QCOMPARE(column("SELECT uuid FROM receipt_item WHERE deleted_at IS NOT NULL"), QStringList{"iPending"});
    const bool opened = !orderShift.isEmpty();
    QCOMPARE(value("SELECT deleted_at IS NULL FROM \"order\" WHERE uuid = 'o'").toBool(), opened);
    // Items are journalled ahead of their receipt. The order comes last, and just when it was not
    // opened in a shift.
    QStringList expected{"table_booking:b", "table_booking_to_table:lA", "table_booking_to_table:lB",
                         "receipt_item:iPending", "receipt:rPending"};
    if (!opened)
        expected << "order:o";
    QCOMPARE(journal(), expected);
    QCOMPARE(journalKeys("b"), sorted({"uuid", "created_at", "updated_at", "deleted_at"}));
    QVERIFY(QTest::qWaitFor([&] { return m_tables->count() > 0; }, 5000));
    // The announced set names "order" even when the order row stays, and leaves out
    // table_booking_to_table although links were removed.
    QCOMPARE(m_tables->first().first().value<TableSet>(), (TableSet{"order", "table_booking", "receipt", "receipt_item"}));
}

void TestBookingFlows::deleteRefusals_data()
{
    // bookingOrder replaces the booking's order_uuid: empty becomes NULL, "o-missing" points to an
    // order that is not stored. Both end in the same description.
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("bookingOrder");
    QTest::addColumn<QString>("description");
    QTest::newRow("no uuid") << "" << "o" << "Не найдено бронирование";
    QTest::newRow("unknown booking") << "b-missing" << "o" << "Не найдено бронирование";
    QTest::newRow("booking without order") << "b" << "" << "Не найден заказ";
    QTest::newRow("order not stored") << "b" << "o-missing" << "Не найден заказ";
}

void TestBookingFlows::deleteRefusals()
{
    QFETCH(QString, uuid);
    QFETCH(QString, bookingOrder);
    QFETCH(QString, description);
    addBooking();
    // No WHERE is needed because addBooking() stored a single booking. The quotes are added for a
    // real value alone, since a quoted NULL would be the text 'NULL'.
    QVERIFY(exec(QStringLiteral("UPDATE table_booking SET order_uuid = %1")
                     .arg(bookingOrder.isEmpty() ? "NULL" : "'" + bookingOrder + "'")));
    QCOMPARE(run("delete_booking_table_flow", {{"uuid", uuid}}),
             (QStringList{"Не удалось удалить бронирование", description}));
    // The refusal comes ahead of the HTTP call, so the back end does not delete an order that the
    // point still keeps.
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM sync").toInt(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM table_booking WHERE deleted_at IS NOT NULL").toInt(), 0);
}

// ---- open_order_booking_flow ----

// Prepayment receipts of order "o": P1 (legal entity le1, paid) with X, Y (returned by Z of a return
// receipt) and D (a discount line whose parent is X); P2 (le1, paid) with W; P3 (le2, paid) with V,
// which carries a live and a removed tag and a live and a removed modifier. The pending advance U
// (unpaid, no shift) with item U1 is dropped.
void TestBookingFlows::openOrderCopiesPrepaidItems()
{
    addBooking();
    // Leaves tA as the one linked table, so the table_uuid expected on the order is unambiguous.
    QVERIFY(exec("DELETE FROM table_booking_to_table WHERE uuid = 'lB'"));
    const auto receipt = [](const char *uuid, const char *type, const char *entity, int paid) {
        return row("receipt", {{"uuid", uuid}, {"order_uuid", "o"}, {"type", type}, {"legal_entity_uuid", entity},
                               {"taxation", QString(entity) == "le1" ? "osn" : "usn"}, {"is_paid", paid}});
    };
    // Entries in "more" replace defaults with the same key, so a line states just what sets it
    // apart.
    const auto item = [](const char *uuid, const char *receipt, int price, const QVariantMap &more = {}) {
        QVariantMap values{{"uuid", uuid}, {"receipt_uuid", receipt}, {"price", price}, {"quantity", 1}, {"menu_id", 7}};
        values.insert(more);
        return row("receipt_item", values);
    };
    QVERIFY(receipt("P1", "pre_payment", "le1", 1));
    QVERIFY(receipt("P2", "pre_payment", "le1", 1));
    QVERIFY(receipt("P3", "pre_payment", "le2", 1));
    QVERIFY(receipt("R", "return_pre_payment", "le1", 1));
    QVERIFY(receipt("U", "advance", "le1", 0));
    QVERIFY(item("X", "P1", 30000));
    QVERIFY(item("Y", "P1", 20000));
    QVERIFY(item("D", "P1", -3000, {{"discount_parent_receipt_item_uuid", "X"}}));
    // return_uuid ties this line to Y. That link is what keeps Y out of the copies, although Y
    // itself sits on a paid receipt.
    QVERIFY(item("Z", "R", 20000, {{"return_uuid", "Y"}}));
    QVERIFY(item("W", "P2", 15000));
    QVERIFY(item("V", "P3", 45000));
    QVERIFY(item("U1", "U", 1000));
    QVERIFY(row("receipt_item_tag", {{"uuid", "tag1"}, {"receipt_item_uuid", "V"}, {"name", "без лука"}}));
    QVERIFY(row("receipt_item_tag", {{"uuid", "tag2"}, {"receipt_item_uuid", "V"}, {"name", "old"}, {"deleted_at", kTime}}));
    QVERIFY(row("receipt_item_recipe_change", {{"uuid", "m1"}, {"receipt_item_uuid", "V"}, {"price", 500}}));
    QVERIFY(row("receipt_item_recipe_change", {{"uuid", "m2"}, {"receipt_item_uuid", "V"}, {"deleted_at", kTime}}));

    QCOMPARE(run("open_order_booking_flow", {{"uuid", "b"}}), QStringList());

    // Confirming is local work at the point: no orders request goes out, the change is left to the
    // journal.
    QCOMPARE(m_server->requestCount(), 0);
    // The order number is generated, so the query reduces it to 1 for "not empty" instead of
    // comparing its value.
    QCOMPARE(column("SELECT shift_uuid || '|' || created_by || '|' || table_uuid || '|' || (number <> '') FROM \"order\""),
             QStringList{"g|3|tA|1"});
    QCOMPARE(journalKeys("o"), sorted({"uuid", "created_at", "updated_at", "shift_uuid", "number", "created_by",
                                       "table_uuid"}));
    QCOMPARE(column("SELECT uuid FROM receipt WHERE deleted_at IS NOT NULL UNION ALL "
                    "SELECT uuid FROM receipt_item WHERE deleted_at IS NOT NULL"),
             (QStringList{"U", "U1"}));
    // One unpaid full receipt per legal entity: P1 and P2 share le1 and are merged, P3 gives the
    // one for le2. Taxation follows the entity.
    QCOMPARE(column("SELECT legal_entity_uuid || '|' || taxation || '|' || shift_uuid || '|' || is_paid || '|' || created_by"
                    " FROM receipt WHERE type = 'full' ORDER BY legal_entity_uuid"),
             (QStringList{"le1|osn|g|0|3", "le2|usn|g|0|3"}));
    // X (30000), its discount D (-3000) and W (15000) are copied. Y (20000) is absent because Z
    // returned it.
    QCOMPARE(column("SELECT i.price FROM receipt_item i JOIN receipt r ON r.uuid = i.receipt_uuid "
                    "WHERE r.type = 'full' AND r.legal_entity_uuid = 'le1' ORDER BY i.price"),
             (QStringList{"-3000", "15000", "30000"}));
    // Four copies in total: X, D and W for le1 and V for le2.
    QCOMPARE(value("SELECT COUNT(*) FROM receipt_item i JOIN receipt r ON r.uuid = i.receipt_uuid "
                   "WHERE r.type = 'full' AND i.id IS NULL AND i.created_by = 3").toInt(), 4);
    const QString xCopy = value("SELECT i.uuid FROM receipt_item i JOIN receipt r ON r.uuid = i.receipt_uuid "
                                "WHERE r.type = 'full' AND i.price = 30000").toString();
    // The copied discount has to point to the copy of X. Keeping the old parent uuid would tie it
    // to a line of the prepayment receipt.
    QCOMPARE(value("SELECT discount_parent_receipt_item_uuid FROM receipt_item WHERE price = -3000 AND uuid <> 'D'")
                 .toString(),
             xCopy);
    const QString vCopy = value("SELECT uuid FROM receipt_item WHERE price = 45000 AND uuid <> 'V'").toString();
    // Of the two tags and two modifiers on V, the live ones follow the copy and the removed ones
    // do not.
    QCOMPARE(column("SELECT name FROM receipt_item_tag WHERE receipt_item_uuid = '" + vCopy + "'"),
             QStringList{"без лука"});
    QCOMPARE(column("SELECT price FROM receipt_item_recipe_change WHERE receipt_item_uuid = '" + vCopy + "'"),
             QStringList{"500"});
    // The prepaid receipts and their items stay as they were.
    QCOMPARE(value("SELECT COUNT(*) FROM receipt_item WHERE receipt_uuid IN ('P1', 'P2', 'P3') AND deleted_at IS NULL")
                 .toInt(),
             5);
    QVERIFY(QTest::qWaitFor([&] { return m_tables->count() > 0; }, 5000));
    QCOMPARE(m_tables->first().first().value<TableSet>(), (TableSet{"order", "receipt", "receipt_item"}));

    // A second confirmation would bill the prepaid items twice.
    const int journalled = journal().size();
    // The first run put shift "g" on the order, and that is what the repeat is refused for. The
    // counts below confirm that neither a receipt nor a journal row was added.
    QCOMPARE(run("open_order_booking_flow", {{"uuid", "b"}}),
             (QStringList{"Не удалось подтвердить бронирование", "Заказ бронирования уже открыт в смене"}));
    QCOMPARE(value("SELECT COUNT(*) FROM receipt WHERE type = 'full'").toInt(), 2);
    QCOMPARE(journal().size(), journalled);
}

void TestBookingFlows::openOrderRefusals_data()
{
    // "general" describes the shift in the environment: "g" is open, empty means none, and
    // "closed" is a marker that the test turns into shift "g" with a closing time.
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("description");
    QTest::newRow("unknown booking") << "b-missing" << "g" << "Не найден заказ";
    QTest::newRow("no uuid") << "" << "g" << "Не найден заказ";
    QTest::newRow("no general shift") << "b" << "" << "Общая смена не открыта";
    QTest::newRow("general shift closed") << "b" << "closed" << "Общая смена не открыта";
}

void TestBookingFlows::openOrderRefusals()
{
    QFETCH(QString, uuid);
    QFETCH(QString, general);
    QFETCH(QString, description);
    addBooking();
    Shift shift;
    shift.setUuid(general == "closed" ? "g" : general);
    if (general == "closed")
        shift.setClosedAt(QDateTime::currentDateTimeUtc());
    // Replaces the open shift that init() placed in the environment; the shift row in the database
    // stays as it is.
    m_bench->env()->generalShift.set(shift);
    RecordedLog log;
    QCOMPARE(run("open_order_booking_flow", {{"uuid", uuid}}),
             (QStringList{"Не удалось подтвердить бронирование", description}));
    QCOMPARE(value("SELECT IFNULL(shift_uuid, '') FROM \"order\" WHERE uuid = 'o'").toString(), QString());
    QCOMPARE(value("SELECT COUNT(*) FROM sync").toInt(), 0);
    QCOMPARE(log.count("[FLOW][OPENORDERBOOKING] status=error msg=", 2), 1);
}

// ---- booking_advance_flow ----

void TestBookingFlows::advance_data()
{
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<QString>("advance"); // "legal entity|taxation" of the new receipt, empty for none
    // booking_uuid names a booking that does not exist, yet the run succeeds: a given order_uuid
    // takes precedence and the booking is not needed.
    QTest::newRow("by order, known legal entity")
        << QJsonObject{{"order_uuid", "o"}, {"booking_uuid", "b-other"}, {"is_advance", true}, {"legal_entity_uuid", "le2"}}
        << "le2|usn";
    // The order is found through booking "b". Entity le9 is not among the seeded ones, so its uuid
    // is still stored on the receipt but the taxation stays empty.
    QTest::newRow("by booking, unknown legal entity")
        << QJsonObject{{"booking_uuid", "b"}, {"is_advance", true}, {"legal_entity_uuid", "le9"}} << "le9|";
    QTest::newRow("no advance asked") << QJsonObject{{"order_uuid", "o"}, {"legal_entity_uuid", "le1"}} << "";
    // The text "true" is not a JSON boolean and counts as no request for an advance. The pending
    // advance is dropped and the order becomes current all the same.
    QTest::newRow("advance flag as text") << QJsonObject{{"order_uuid", "o"}, {"is_advance", "true"}} << "";
}

void TestBookingFlows::advance()
{
    QFETCH(QJsonObject, args);
    QFETCH(QString, advance);
    addBooking();
    // Just rPending is an unpaid receipt outside a shift. rPaid is protected by its payment and
    // rShift by its shift, so both must survive the two runs.
    QVERIFY(row("receipt", {{"uuid", "rPaid"}, {"order_uuid", "o"}, {"type", "pre_payment"}, {"is_paid", 1}}));
    QVERIFY(row("receipt", {{"uuid", "rShift"}, {"order_uuid", "o"}, {"type", "full"}, {"shift_uuid", "g"}}));
    QVERIFY(row("receipt", {{"uuid", "rPending"}, {"order_uuid", "o"}, {"type", "advance"}, {"is_paid", 0}}));
    QVERIFY(row("receipt_item", {{"uuid", "iPending"}, {"receipt_uuid", "rPending"}}));

    QCOMPARE(run("booking_advance_flow", args), QStringList());
    QCOMPARE(run("booking_advance_flow", args), QStringList());

    QCOMPARE(column("SELECT uuid FROM receipt WHERE deleted_at IS NOT NULL AND uuid IN ('rPaid', 'rShift', 'rPending')"),
             QStringList{"rPending"});
    QCOMPARE(value("SELECT deleted_at IS NOT NULL FROM receipt_item WHERE uuid = 'iPending'").toInt(), 1);
    // Each run drops the pending advance of the run before, so at most one is left.
    const QStringList live = column("SELECT legal_entity_uuid || '|' || IFNULL(taxation, '') || '|' || "
                                    "IFNULL(shift_uuid, 'no shift') || '|' || is_paid || '|' || created_by "
                                    "FROM receipt WHERE type = 'advance' AND deleted_at IS NULL");
    QCOMPARE(live, advance.isEmpty() ? QStringList() : QStringList{advance + "|no shift|0|3"});
    // With an advance asked for there are three rows: rPending and one from each run, of which the
    // last is live. Without one, rPending is alone.
    QCOMPARE(value("SELECT COUNT(*) FROM receipt WHERE type = 'advance'").toInt(), advance.isEmpty() ? 1 : 3);
    QCOMPARE(m_bench->env()->order.get().uuid(), QStringLiteral("o"));
    QVERIFY(QTest::qWaitFor([&] { return m_tables->count() > 0; }, 5000));
    QCOMPARE(m_tables->first().first().value<TableSet>(), (TableSet{"receipt", "receipt_item"}));
}

void TestBookingFlows::advanceRefusals_data()
{
    QTest::addColumn<QJsonObject>("args");
    // With neither an order nor a booking named there is nothing to attach an advance to. The
    // second row adds that an unknown order_uuid is refused even beside a valid booking: the flow
    // does not fall back to it.
    QTest::newRow("nothing named") << QJsonObject{{"is_advance", true}};
    QTest::newRow("unknown order") << QJsonObject{{"order_uuid", "o-missing"}, {"booking_uuid", "b"}, {"is_advance", true}};
    QTest::newRow("unknown booking") << QJsonObject{{"booking_uuid", "b-missing"}, {"is_advance", true}};
}

void TestBookingFlows::advanceRefusals()
{
    QFETCH(QJsonObject, args);
    addBooking();
    QCOMPARE(run("booking_advance_flow", args), (QStringList{"Не удалось внести оплату", "Не найден заказ бронирования"}));
    QCOMPARE(value("SELECT COUNT(*) FROM receipt").toInt(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM sync").toInt(), 0);
    // A refused advance must not switch the current order either.
    QCOMPARE(m_bench->env()->order.get().uuid(), QString());
}

// Expands to the main() that runs the slots. The class with Q_OBJECT is declared in a .cpp, so the
// moc output has to be included at the end, after the class definition it refers to.
QTEST_MAIN(TestBookingFlows)
#include "tst_bookingflows.moc"

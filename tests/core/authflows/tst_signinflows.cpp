#include "flows/flowfactory.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"

#include "emptyflowbench.h"
#include "recordedlog.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString kHubJson = QStringLiteral(R"({"uuid":"tr-hub","v":2,"ws_port":3000})");

QStringList texts(const QList<QJSValue> &answer)
{
    QStringList out;
    for (const QJSValue &value : answer)
        out << value.toString();
    return out;
}

bool exec(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql))
        qWarning() << query.lastError().text() << sql;
    return !query.lastError().isValid();
}

QString storedConfig()
{
    QSqlQuery query(QStringLiteral("SELECT value FROM config WHERE key = 'waiter-config'"));
    return query.next() ? query.value(0).toString() : QString();
}

Shift shiftNamed(const QString &uuid)
{
    Shift shift;
    shift.setUuid(uuid);
    return shift;
}

} // namespace

// The two PIN sign-ins ("init_user_flow" with a code, "auth_pin_code") and the sign-in of the user the
// stored pairing names ("init_user_flow" without a code), over a point with these users:
//   1 "1111" active, 2 "2222" active, 3 "3333" inactive, 4 "4444" removed, 5 "1111" active (PIN shared,
//   listed after 1), 6 without PIN;
// general shifts g1 (closed, number 1) and g2 (open, number 2); under g2 user 1 has only closed personal
// shifts p1 (number 1) and p2 (number 2), user 5 the open p5; user 2 has none.
class TestSignInFlows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signIn_data();
    void signIn();
    void pinSignInRecordsTheUserInThePairing_data();
    void pinSignInRecordsTheUserInThePairing();
    void generalShiftKeptOrTaken_data();
    void generalShiftKeptOrTaken();
    void synchronousSignInSearchesTheListAsItStands();
    void failingShiftQueryIsAnswered_data();
    void failingShiftQueryIsAnswered();

private:
    QStringList answerOf(const QString &key, const QJsonObject &args);
    void loadUsers();

    std::unique_ptr<TestSupport::EmptyFlowBench> m_bench;
};

void TestSignInFlows::init()
{
    m_bench = std::make_unique<TestSupport::EmptyFlowBench>();
    QVERIFY(m_bench->isValid());
    const QString user = "INSERT INTO user_general (id, firstname, lastname, pin, is_active, created_at, updated_at, "
                         "deleted_at) VALUES (%1, 'U%1', 'L%1', %2, %3, 0, 0, %4)";
    QVERIFY(exec(user.arg(1).arg("'1111'").arg(1).arg("NULL")));
    QVERIFY(exec(user.arg(2).arg("'2222'").arg(1).arg("NULL")));
    QVERIFY(exec(user.arg(3).arg("'3333'").arg(0).arg("NULL")));
    QVERIFY(exec(user.arg(4).arg("'4444'").arg(1).arg("'2026-12-01T10:00:00.000Z'")));
    QVERIFY(exec(user.arg(5).arg("'1111'").arg(1).arg("NULL")));
    QVERIFY(exec(user.arg(6).arg("NULL").arg(1).arg("NULL")));
    const QString shift = "INSERT INTO shift (id, uuid, parent_uuid, type, number, user_id, closed_at, created_at, "
                          "updated_at) VALUES (%1, '%2', %3, '%4', %5, %6, %7, '2026-12-16T08:00:00.000Z', "
                          "'2026-12-16T08:00:00.000Z')";
    QVERIFY(exec(shift.arg(1).arg("g1", "NULL", "general").arg(1).arg(1).arg("'2026-12-15T20:00:00.000Z'")));
    QVERIFY(exec(shift.arg(2).arg("g2", "NULL", "general").arg(2).arg(1).arg("NULL")));
    QVERIFY(exec(shift.arg(3).arg("p1", "'g2'", "personal").arg(1).arg(1).arg("'2026-12-16T09:00:00.000Z'")));
    QVERIFY(exec(shift.arg(4).arg("p2", "'g2'", "personal").arg(2).arg(1).arg("'2026-12-16T10:00:00.000Z'")));
    QVERIFY(exec(shift.arg(5).arg("p5", "'g2'", "personal").arg(1).arg(5).arg("NULL")));
}

void TestSignInFlows::cleanup()
{
    QThreadPool::globalInstance()->waitForDone();
    m_bench.reset();
}

QStringList TestSignInFlows::answerOf(const QString &key, const QJsonObject &args)
{
    std::unique_ptr<IFlow> flow(FlowFactory::create(key, m_bench->env(), m_bench->services(), args));
    QFuture<QList<QJSValue>> future = flow->run();
    // The list reload of "init_user_flow" finishes on this thread.
    QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished() ? texts(future.result()) : QStringList{"<no answer>"};
}

void TestSignInFlows::loadUsers()
{
    QFuture<void> load = m_bench->env()->userModel.update();
    QVERIFY(QTest::qWaitFor([&] { return load.isFinished(); }, 5000));
}

void TestSignInFlows::signIn_data()
{
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QJsonValue>("code");
    QTest::addColumn<int>("configured");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("personal");

    for (const char *flow : {"init_user_flow", "auth_pin_code"}) {
        const auto row = [flow](const char *name) -> QTestData & { return QTest::addRow("%s: %s", flow, name) << QString(flow); };
        // The shared PIN signs in the first user of the list; only closed personal shifts: the newest.
        row("PIN") << QJsonValue("1111") << 0 << "false" << 1 << "p2";
        row("PIN without personal shift") << QJsonValue("2222") << 0 << "false" << 2 << "";
        row("PIN with blanks") << QJsonValue(" 1111") << 0 << "true" << 0 << "";
        row("unknown PIN") << QJsonValue("9999") << 0 << "true" << 0 << "";
        row("inactive user's PIN") << QJsonValue("3333") << 0 << "true" << 0 << "";
        row("removed user's PIN") << QJsonValue("4444") << 0 << "true" << 0 << "";
    }
    const auto configured = [](const char *name) -> QTestData & { return QTest::newRow(name) << QString("init_user_flow"); };
    configured("configured user") << QJsonValue() << 5 << "false" << 5 << "p5";
    configured("configured user, code not text") << QJsonValue(1111) << 2 << "false" << 2 << "";
    configured("configured user unknown") << QJsonValue("") << 99 << "true" << 0 << "";
    configured("configured user 0") << QJsonValue() << 0 << "true" << 0 << "";
    configured("configured user inactive") << QJsonValue() << 3 << "true" << 0 << "";
    configured("configured user removed") << QJsonValue() << 4 << "true" << 0 << "";
    configured("configured user without PIN") << QJsonValue() << 6 << "true" << 0 << "";
}

void TestSignInFlows::signIn()
{
    QFETCH(QString, flow);
    QFETCH(QJsonValue, code);
    QFETCH(int, configured);
    QFETCH(QString, answer);
    QFETCH(int, user);
    QFETCH(QString, personal);
    AppEnv *env = m_bench->env();
    WaiterConfig pairing;
    pairing.user_id = configured;
    env->waiterConfig.set(pairing);
    if (flow == "auth_pin_code")
        loadUsers();
    QJsonObject args;
    if (!code.isNull())
        args.insert("code", code);

    QCOMPARE(answerOf(flow, args), QStringList{answer});
    QCOMPARE(env->user.get().id, user);
    if (answer == "true") {
        // Nothing changes for a sign-in that finds nobody.
        QCOMPARE(env->generalShift.get().uuid(), QString());
        QCOMPARE(env->personalShift.get().uuid(), QString());
        QCOMPARE(storedConfig(), QString());
        return;
    }
    QCOMPARE(env->generalShift.get().uuid(), QStringLiteral("g2"));
    QCOMPARE(env->personalShift.get().uuid(), personal);
    // Only the PIN path of the initialisation records the user in the stored pairing.
    QCOMPARE(storedConfig().isEmpty(), flow == "auth_pin_code" || code.toString().isEmpty());
}

void TestSignInFlows::pinSignInRecordsTheUserInThePairing_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no pairing stored") << "" << R"({"hub":{},"user_id":2})";
    QTest::newRow("pairing with a hub") << QString(R"({"hub":%1,"user_id":7})").arg(kHubJson)
                                        << QString(R"({"hub":%1,"user_id":2})").arg(kHubJson);
    QTest::newRow("stored text not an object") << "[1,2]" << R"({"hub":{},"user_id":2})";
}

void TestSignInFlows::pinSignInRecordsTheUserInThePairing()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    if (!stored.isEmpty())
        ENVRepo::insertENV("waiter-config", stored);
    WaiterConfig environment;
    environment.user_id = 7;
    m_bench->env()->waiterConfig.set(environment);

    QCOMPARE(answerOf("init_user_flow", {{"code", "2222"}}), QStringList{"false"});
    QCOMPARE(storedConfig(), expected);
    // The environment's pairing is left as it was until the next start reads the stored one.
    QCOMPARE(m_bench->env()->waiterConfig.get().user_id, 7);

    QCOMPARE(answerOf("init_user_flow", {{"code", "0000"}}), QStringList{"true"});
    QCOMPARE(storedConfig(), expected);
}

void TestSignInFlows::generalShiftKeptOrTaken_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("generalShiftsLeft");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("personal");
    QTest::newRow("none set: the open one") << "" << true << "g2" << "p2";
    // A general shift the terminal works in is not replaced by a newer one.
    QTest::newRow("older one set") << "g1" << true << "g1" << "";
    QTest::newRow("none anywhere") << "" << false << "" << "";
}

void TestSignInFlows::generalShiftKeptOrTaken()
{
    QFETCH(QString, current);
    QFETCH(bool, generalShiftsLeft);
    QFETCH(QString, general);
    QFETCH(QString, personal);
    if (!generalShiftsLeft)
        QVERIFY(exec("DELETE FROM shift WHERE type = 'general'"));
    m_bench->env()->personalShift.set(shiftNamed("stale"));
    if (!current.isEmpty())
        m_bench->env()->generalShift.set(shiftNamed(current));

    for (const QString flow : {"init_user_flow", "auth_pin_code"}) {
        loadUsers();
        QCOMPARE(answerOf(flow, {{"code", "1111"}}), QStringList{"false"});
        QCOMPARE(m_bench->env()->generalShift.get().uuid(), general);
        QCOMPARE(m_bench->env()->personalShift.get().uuid(), personal);
    }
}

void TestSignInFlows::synchronousSignInSearchesTheListAsItStands()
{
    loadUsers();
    QVERIFY(exec("UPDATE user_general SET pin = '8080' WHERE id = 2"));
    QCOMPARE(answerOf("auth_pin_code", {{"code", "8080"}}), QStringList{"true"});
    QCOMPARE(answerOf("auth_pin_code", {{"code", "2222"}}), QStringList{"false"});
    loadUsers();
    QCOMPARE(answerOf("auth_pin_code", {{"code", "8080"}}), QStringList{"false"});
    // The initialisation reloads the list first.
    QVERIFY(exec("UPDATE user_general SET pin = '8181' WHERE id = 2"));
    QCOMPARE(answerOf("init_user_flow", {{"code", "8181"}}), QStringList{"false"});
}

void TestSignInFlows::failingShiftQueryIsAnswered_data()
{
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("tag");
    QTest::newRow("initialisation") << "init_user_flow" << "[FLOW][INIT] status=error msg=";
    QTest::newRow("synchronous sign-in") << "auth_pin_code" << "[FLOW][AUTHPINCODE] status=error msg=";
}

void TestSignInFlows::failingShiftQueryIsAnswered()
{
    QFETCH(QString, flow);
    QFETCH(QString, tag);
    loadUsers();
    QVERIFY(exec("ALTER TABLE shift RENAME TO shift_gone"));
    RecordedLog log;
    const QStringList answer = answerOf(flow, {{"code", "1111"}});
    QCOMPARE(answer.size(), 2);
    QVERIFY(!answer.first().isEmpty());
    QCOMPARE(log.count(tag, 3), 1);
    QCOMPARE(log.count("1111"), 0);
    QVERIFY(exec("ALTER TABLE shift_gone RENAME TO shift"));
}

QTEST_MAIN(TestSignInFlows)
#include "tst_signinflows.moc"

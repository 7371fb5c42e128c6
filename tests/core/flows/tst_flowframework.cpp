/*
 * Tests the common machinery around flows: finding a flow by key, reading its answer list, writing
 * its arguments to the log with secrets masked, and passing the answer to a QML callback. The
 * callback tests share one script engine whose function forwards its arguments to a recording
 * object, which is cleared before each test. A flow's list runs through FlowResult's rules, under
 * which the first entry decides whether it is a failure. Unknown keys serve twice, as lookup
 * errors and as flows that finish at once.
 */
#include "flows/flowfactory.h"
#include "flows/flowlog.h"
#include "flows/flowresult.h"
#include "flows/qmlflowcall.h"
#include "flows/unknownflow.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/maskedargs.h"

#include "flowtestlog.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

#include <stdexcept>

namespace {

using LogCapture = TestSupport::FlowTestLog;
using LogRecord = TestSupport::FlowTestLog::Record;

// A flow whose body runs on the global pool and answers what the test tells it to.
class PoolFlow : public IFlow
{
public:
    // Built without environment or services, so the body must bring everything it needs with it.
    explicit PoolFlow(std::function<QList<QJSValue>()> body)
        : IFlow(nullptr, AppServices{}, {}, QStringLiteral("pool_flow")), m_body(std::move(body))
    {
    }
    // QtConcurrent takes its own copy of the body, so the task does not depend on this object. An
    // exception thrown there is kept in the future for whoever reads the result.
    QFuture<QList<QJSValue>> run() override { return QtConcurrent::run(m_body); }

private:
    std::function<QList<QJSValue>()> m_body;
};

// Receives the QML callback's arguments and notes the thread it was called on.
class Callback : public QObject
{
    Q_OBJECT
public:
    QVariantList arguments;
    QThread *thread = nullptr;
    int calls = 0;

public slots:
    // Being a slot makes this callable from script. The counter lets a test tell a single call
    // from a repeated one.
    void receive(const QVariantList &args)
    {
        arguments = args;
        thread = QThread::currentThread();
        ++calls;
    }
};

} // namespace

class TestFlowFramework : public QObject
{
    Q_OBJECT

private:
    // Declared before the callback function, so it is destroyed after it; a QJSValue belongs to
    // its engine.
    QJSEngine m_engine;
    Callback m_callback;
    QJSValue m_callbackFunction;

private slots:
    void initTestCase()
    {
        m_engine.globalObject().setProperty(QStringLiteral("sink"), m_engine.newQObject(&m_callback));
        // The outer parentheses make this an expression, so evaluate() returns the function
        // itself. Slicing turns the arguments object into a real array, which lets receive() get
        // any number of arguments as one list.
        m_callbackFunction = m_engine.evaluate(
            QStringLiteral("(function () { sink.receive(Array.prototype.slice.call(arguments)); })"));
        QVERIFY(m_callbackFunction.isCallable());
    }

    void init()
    {
        m_callback.arguments.clear();
        m_callback.thread = nullptr;
        m_callback.calls = 0;
    }

    // Walks the registry itself, so a newly added key is covered without changing the test. Flows
    // are constructed without an environment and not run, so their constructors must cope with a
    // null one.
    void registeredKeysCreateTheirFlows()
    {
        LogCapture log;
        const QStringList keys = FlowFactory::registry().keys();
        for (const QString &key : keys) {
            std::unique_ptr<IFlow> flow(FlowFactory::create(key, nullptr, AppServices{}, {}));
            QVERIFY2(flow, qPrintable(key));
            QVERIFY2(!dynamic_cast<UnknownFlow *>(flow.get()), qPrintable(key));
        }
        QVERIFY(log.records(QStringLiteral("[FLOW][FACTORY]")).isEmpty());
    }

    void unknownKeysFail_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QString();
        QTest::newRow("never registered") << QStringLiteral("change_receipt_item_in_work");
        // Lookup is exact: neither letter case nor a trailing blank is forgiven.
        QTest::newRow("letter case") << QStringLiteral("Logout_user");
        QTest::newRow("trailing blank") << QStringLiteral("logout_user ");
        // These characters need escaping in the log record, which the expected text below has to
        // reproduce.
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c");
    }

    void unknownKeysFail()
    {
        QFETCH(QString, key);
        LogCapture log;
        std::unique_ptr<IFlow> flow(FlowFactory::create(key, nullptr, AppServices{}, {}));
        QVERIFY(dynamic_cast<UnknownFlow *>(flow.get()));

        const QList<LogRecord> records = log.records(QStringLiteral("[FLOW][FACTORY]"));
        QCOMPARE(records.size(), 1);
        QString quoted;
        // QDebug quotes and escapes the key for the expected text. It also appends a space, which
        // trimmed() removes; the blank inside the "trailing blank" key is protected by its quotes.
        QDebug(&quoted) << key;
        QCOMPARE(records.first().text,
                 QStringLiteral("[FLOW][FACTORY] status=error reason=unknown-flow-type name=")
                     + quoted.trimmed());
        QCOMPARE(records.first().level, LogLevel::Warning);

        QFuture<QList<QJSValue>> future = flow->run();
        QVERIFY(future.isFinished());
        const FlowResult result(future.result());
        QVERIFY(result.isFailure());
        QCOMPARE(result.message(), QStringLiteral("Неизвестное действие"));
        QCOMPARE(result.description(), QString());
        // The answer is a message alone, which is why the description reads as empty.
        QCOMPARE(result.result().size(), 1);
    }

    void resultListReading_data()
    {
        QTest::addColumn<QList<QJSValue>>("list");
        QTest::addColumn<bool>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        QTest::newRow("empty") << QList<QJSValue>{} << false << QString() << QString();
        // The first entry is judged by its truth value, so false, zero, null and an empty text are
        // no failure, although message() still returns their text. A second entry is then just a
        // payload.
        QTest::newRow("false") << QList<QJSValue>{QJSValue(false)} << false << "false" << QString();
        QTest::newRow("false with payload") << QList<QJSValue>{QJSValue(false), QJSValue(42)} << false
                                            << "false" << "42";
        QTest::newRow("empty text first") << QList<QJSValue>{QJSValue(QString()), QJSValue("x")} << false
                                          << QString() << "x";
        QTest::newRow("zero") << QList<QJSValue>{QJSValue(0)} << false << "0" << QString();
        QTest::newRow("null") << QList<QJSValue>{QJSValue(QJSValue::NullValue)} << false << "null"
                              << QString();
        QTest::newRow("message and description")
            << QList<QJSValue>{QJSValue("Смена уже открывается"), QJSValue("Дождитесь окончания")}
            << true << "Смена уже открывается" << "Дождитесь окончания";
        QTest::newRow("message alone") << QList<QJSValue>{QJSValue("Неизвестное действие")} << true
                                       << "Неизвестное действие" << QString();
        // True counts as a failure too: a flow that wants to report success must not answer true
        // first.
        QTest::newRow("true") << QList<QJSValue>{QJSValue(true)} << true << "true" << QString();
    }

    void resultListReading()
    {
        QFETCH(QList<QJSValue>, list);
        QFETCH(bool, failure);
        QFETCH(QString, message);
        QFETCH(QString, description);
        const FlowResult result(list);
        QCOMPARE(result.isFailure(), failure);
        QCOMPARE(result.message(), message);
        QCOMPARE(result.description(), description);
    }

    // Changing the caller's object after creation must not reach the flow, so it still sees "a"
    // and not "b".
    void argumentsAreCopiedIntoTheFlow()
    {
        QJsonObject args{{"uuid", "a"}};
        std::unique_ptr<IFlow> flow(FlowFactory::create(QStringLiteral("nope"), nullptr, AppServices{}, args));
        args.insert(QStringLiteral("uuid"), QStringLiteral("b"));
        // The protected member is reached through a member pointer, not by casting the flow to a type it is not.
        struct Peek : IFlow
        {
            // Access rules demand that the protected member be named through the derived class,
            // but the pointer's type belongs to IFlow, where args is declared, and so fits the
            // given flow.
            static QJsonObject argsOf(IFlow *flow) { return flow->*(&Peek::args); }
        };
        QCOMPARE(Peek::argsOf(flow.get()).value("uuid").toString(), QStringLiteral("a"));
    }

    void requestRecordMasksSecrets()
    {
        // Secrets sit at the top level, in a nested object and in an object within an array, so
        // masking has to descend into both kinds of container.
        const QJsonObject args{
            {"pin", "1234"},
            {"code", "654321"},
            {"hub", QJsonObject{{"ws_token", "secret-token"}, {"name", "Касса"}}},
            {"list", QJsonArray{QJsonObject{{"password", "p"}}}},
            {"phone", "+79990001122"},
            {"email", "guest@example.org"},
            {"bornDate", "1990-01-02"},
            {"lastname", "Иванов"},
        };
        const QString record = FlowLog::request(QStringLiteral("create_client"), args);
        QVERIFY(record.startsWith(QStringLiteral("[FLOW] name=\"create_client\" args=\"{")));
        // Prefixes such as "+7999" catch a value that is masked only in part. The password is
        // searched for with its escaped quotes, because a bare p also occurs in key names.
        for (const char *secret : {"1234", "654321", "secret-token", "+7999", "guest@", "1990-01-02",
                                   "\\\"p\\\""})
            QVERIFY2(!record.contains(QString::fromUtf8(secret)), secret);
        QVERIFY(record.contains(QStringLiteral("Иванов")));
        QVERIFY(record.contains(QStringLiteral("Касса")));
        // The arguments are JSON inside a quoted text, so each JSON quote appears in the record
        // with a backslash before it.
        QVERIFY(record.contains(QStringLiteral("\\\"pin\\\":\\\"***\\\"")));

        const QJsonObject masked = MaskedArgs::mask(args);
        QCOMPARE(masked.value("hub").toObject().value("ws_token").toString(), QStringLiteral("***"));
        QCOMPARE(masked.value("list").toArray().first().toObject().value("password").toString(),
                 QStringLiteral("***"));
    }

    void secretKeysAreFoundByMeaning_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        // Letter case and the way words are joined must not matter: camel case, underscores and
        // hyphens all occur here.
        for (const char *key : {"pinCode", "userPin", "PIN", "wsToken", "WS-TOKEN", "phoneNumber", "cardNumber",
                                "card_number", "auth_code", "passwd", "tip_code", "apiKey", "authorization",
                                "bornDate", "date_birth", "newPassword", "Email"})
            QTest::newRow(key) << QString::fromLatin1(key) << true;
        // Matching goes by words and not by fragments: "shipping" contains "pin" and "keyboard"
        // contains "key", yet neither is secret. Words such as "card" or "number" do not suffice
        // by themselves either.
        for (const char *key : {"uuid", "uuids_array", "markcode", "qty", "comment", "shipping", "number_guests",
                                "keyboard", "card_type", "lastname"})
            QTest::newRow(key) << QString::fromLatin1(key) << false;
    }

    void secretKeysAreFoundByMeaning()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(MaskedArgs::isSecretKey(key), secret);
        // The same value is logged under every key, so the key alone decides whether it shows.
        // Nesting it in an object checks the rule below the top level.
        const QString record = FlowLog::request(QStringLiteral("create_client"),
                                                {{"guest", QJsonObject{{key, "4276-0000-1111-2222"}}}});
        QCOMPARE(record.contains(QStringLiteral("4276-0000-1111-2222")), !secret);
    }

    void requestRecordIsCutAt1024Bytes()
    {
        // {"remark":" takes 11 bytes and "ж" two, so the 1024th byte is half a character.
        const QJsonObject args{{"remark", QString(600, QChar(u'ж'))}};
        // After the 11 opening bytes 1013 remain: 506 letters fill 1012 of them and the last byte
        // is half a letter, which decodes to the replacement character. Without it 11 + 1012 =
        // 1023 bytes are left.
        const QString text = MaskedArgs::text(args, 1024);
        QVERIFY(text.endsWith(QChar(QChar::ReplacementCharacter)));
        QCOMPARE(text.chopped(1).toUtf8().size(), 1023);
        // Text shorter than the limit comes back whole.
        QCOMPARE(MaskedArgs::text({}, 1024), QStringLiteral("{}"));
    }

    void qmlCallAnswersOnTheGuiThread_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QVariantList>("expectedArguments");
        QTest::addColumn<QString>("expectedRecord");
        QTest::addColumn<int>("expectedLevel");
        QTest::newRow("empty list") << 0 << QVariantList{}
                                    << "[FLOW_RESULT] name=\"open_shift\" status=ok" << 0;
        // A list that is no failure reaches the callback unchanged, its leading false included.
        QTest::newRow("payload") << 1 << QVariantList{false, 42}
                                 << "[FLOW_RESULT] name=\"open_shift\" status=ok" << 0;
        QTest::newRow("failure list")
            << 2 << QVariantList{"Смена уже открывается", "Дождитесь окончания"}
            << "[FLOW_RESULT] name=\"open_shift\" status=error msg=\"Смена уже открывается\" desc=\"Дождитесь окончания\""
            << 2;
        QTest::newRow("application exception")
            << 3 << QVariantList{"Нет связи с главной кассой", ""}
            << "[FLOW_RESULT] name=\"open_shift\" status=error msg=\"Нет связи с главной кассой\" desc=\"\""
            << 2;
        // The user gets a general message and the log a fixed text, so "boom" appears in neither.
        QTest::newRow("other exception")
            << 4 << QVariantList{"Операция не выполнена", "Повторите действие"}
            << "[FLOW_RESULT] name=\"open_shift\" status=error msg=\"unhandled exception\"" << 2;
    }

    void qmlCallAnswersOnTheGuiThread()
    {
        QFETCH(int, outcome);
        QFETCH(QVariantList, expectedArguments);
        QFETCH(QString, expectedRecord);
        QFETCH(int, expectedLevel);

        LogCapture log;
        // The outcome is captured by value, since the body runs on a pool thread.
        auto flow = std::make_shared<PoolFlow>([outcome]() -> QList<QJSValue> {
            switch (outcome) {
            case 1:
                return {QJSValue(false), QJSValue(42)};
            case 2:
                return {QJSValue("Смена уже открывается"), QJSValue("Дождитесь окончания")};
            case 3:
                throw TextException(QStringLiteral("Нет связи с главной кассой"), QString());
            case 4:
                throw std::runtime_error("boom");
            default:
                return {};
            }
        });
        std::weak_ptr<IFlow> watched = flow;
        QmlFlowCall::run(flow, QStringLiteral("open_shift"), m_callbackFunction);
        // Drops the test's own reference, so the call itself has to keep the flow alive until its
        // body is done.
        flow.reset();

        QTRY_COMPARE(m_callback.calls, 1);
        // The body ran on the pool, but the script engine belongs to this thread, so the callback
        // has to be brought back here.
        QCOMPARE(m_callback.thread, QThread::currentThread());
        QCOMPARE(m_callback.arguments, expectedArguments);
        const QList<LogRecord> records = log.records(QStringLiteral("[FLOW_RESULT]"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().text, expectedRecord);
        QCOMPARE(records.first().level, expectedLevel);
        // The flow must also be released afterwards. This is awaited because the last reference
        // may go a little later than the callback.
        QTRY_VERIFY(watched.expired());
    }

    // For a future that is already finished the callback comes before run() returns, so the count
    // is compared without spinning the event loop. Callers must be ready for this immediate call.
    void finishedFlowAnswersBeforeRunReturns()
    {
        std::shared_ptr<IFlow> flow(FlowFactory::create(QStringLiteral("no_such_flow"), nullptr,
                                                        AppServices{}, {}));
        QmlFlowCall::run(flow, QStringLiteral("no_such_flow"), m_callbackFunction);
        QCOMPARE(m_callback.calls, 1);
        // A one-entry list gives one argument; no empty description is added, unlike in the
        // application exception case above.
        QCOMPARE(m_callback.arguments, QVariantList{QStringLiteral("Неизвестное действие")});
    }

    // An undefined callback is skipped, but the outcome is still logged once, so the flow leaves
    // its trace whether or not somebody listens.
    void callbackThatIsNoFunctionIsIgnored()
    {
        LogCapture log;
        std::shared_ptr<IFlow> flow(FlowFactory::create(QStringLiteral("no_such_flow"), nullptr,
                                                        AppServices{}, {}));
        QmlFlowCall::run(flow, QStringLiteral("no_such_flow"), QJSValue());
        QCOMPARE(log.records(QStringLiteral("[FLOW_RESULT]")).size(), 1);
        QCOMPARE(m_callback.calls, 0);
    }
};

QTEST_GUILESS_MAIN(TestFlowFramework)
#include "tst_flowframework.moc"

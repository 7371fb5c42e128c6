/*
 * Tests the base class of flow commands together with its factory and the reader of its stored
 * records. A stub command produces a chosen outcome, up() or down() turns that into an answer
 * list, and the tests compare the answer with the row in flow_commands_hash and with the log. A
 * row exists only after initializeRecord(), so that call comes before up() wherever a stored
 * status is expected. One database serves the whole run and the table is emptied before each test,
 * so a test that renames the table has to put it back.
 */
#include "flows/flowcommandsfactory.h"
#include "flows/unknownflowcommand.h"
#include "shared/exceptions/textexception.h"
#include "shared/flowhashreader.h"

#include "flowtestlog.h"
#include "pointdbfixture.h"

#include <QPromise>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <stdexcept>

using TestSupport::FlowTestLog;

namespace {

// The ways a command step can end: an answer list, the application's own exception, a standard
// exception, or a thrown value that is no exception class at all.
enum class Outcome { List, AppFailure, StdFailure, OtherFailure };

// Returns a future that is already finished, so no thread or event loop is involved. The future
// shares its state with the promise and stays valid after the local promise is gone.
QFuture<QList<QJSValue>> stepAnswering(Outcome outcome, const QList<QJSValue> &list)
{
    QPromise<QList<QJSValue>> promise;
    promise.start();
    switch (outcome) {
    case Outcome::List:
        // The whole list is one result of the future, even when it is empty; a future with no
        // result would make result() invalid to call.
        promise.addResult(list);
        break;
    case Outcome::AppFailure:
        promise.setException(TextException(QStringLiteral("Бонусы не начислены"), QString()));
        break;
    case Outcome::StdFailure:
        promise.setException(std::make_exception_ptr(std::runtime_error("disk full")));
        break;
    case Outcome::OtherFailure:
        // An int does not derive from std::exception, so only a catch-all handler can deal with
        // it.
        promise.setException(std::make_exception_ptr(42));
        break;
    }
    promise.finish();
    return promise.future();
}

// Stands in for a real command: both directions give the outcome set in the public fields, which
// must be filled in before up() or down() is called. It gets no environment and default services,
// as its steps use neither.
class TestCommand : public IFlowCommand
{
public:
    TestCommand(const QJsonObject &args, const QString &flowName, const QString &entityUuid)
        : IFlowCommand(nullptr, AppServices{}, args, flowName, entityUuid)
    {
    }
    QString name() const override { return QStringLiteral("TestCommand"); }

    Outcome outcome = Outcome::List;
    QList<QJSValue> list;

private:
    QFuture<QList<QJSValue>> templateRun() override { return stepAnswering(outcome, list); }
    QFuture<QList<QJSValue>> templateDown() override { return stepAnswering(outcome, list); }
};

// The status columns stay QVariant so that an SQL NULL can be told from an empty text or a zero.
struct Row
{
    QVariant isFinished;
    QVariant errorMessage;
    QVariant errorDescription;
    QString flowArgs;
};

QList<Row> rows()
{
    // Ordering by id gives insertion order, which makes first() predictable.
    QSqlQuery query(QStringLiteral("SELECT is_finished, error_message, error_description, flow_args "
                                   "FROM flow_commands_hash ORDER BY id"));
    QList<Row> found;
    while (query.next())
        found.append({query.value(0), query.value(1), query.value(2), query.value(3).toString()});
    return found;
}

// result() rethrows an exception held by the future, so a command that let a failure escape
// instead of turning it into an answer would fail the test here.
QList<QJSValue> answerOf(QFuture<QList<QJSValue>> future)
{
    future.waitForFinished();
    return future.result();
}

QStringList texts(const QList<QJSValue> &list)
{
    QStringList result;
    for (const QJSValue &value : list)
        result.append(value.toString());
    return result;
}

void exec(const QString &sql)
{
    QSqlQuery query;
    // A failed check returns from this helper alone: the test is marked as failed, but its caller
    // carries on with the next statement.
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

} // namespace

// Lets QtTest store Outcome in a data column. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Outcome)

class TestFlowCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::PointDbFixture> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
    }
    void cleanupTestCase() { m_db.reset(); }
    // Emptying the table lets tests reuse the same flow name and entity without finding an earlier
    // row.
    void init() { exec(QStringLiteral("DELETE FROM flow_commands_hash")); }

    void upRecordsItsOutcome_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QList<QJSValue>>("list");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<int>("warnings");
        // An invalid QVariant stands for an error_message column that must be NULL.
        const QVariant null;
        QTest::newRow("empty list finishes") << Outcome::List << QList<QJSValue>{} << QStringList{} << true
                                             << null << 0;
        // An answer with content leaves the command unfinished and stores its first text, yet logs
        // no warning; warnings are expected for exceptions alone.
        QTest::newRow("message only") << Outcome::List << QList<QJSValue>{QJSValue("x")} << QStringList{"x"}
                                      << false << QVariant("x") << 0;
        // Any entry counts here, even false: the row expects the command to stay unfinished with
        // the text "false" as its message.
        QTest::newRow("false is no success here")
            << Outcome::List << QList<QJSValue>{QJSValue(false)} << QStringList{"false"} << false
            << QVariant("false") << 0;
        QTest::newRow("application failure")
            << Outcome::AppFailure << QList<QJSValue>{} << QStringList{"Бонусы не начислены", ""} << false
            << QVariant("Бонусы не начислены") << 1;
        // The text of what() becomes the message, followed by an empty description.
        QTest::newRow("standard failure") << Outcome::StdFailure << QList<QJSValue>{}
                                          << QStringList{"disk full", ""} << false << QVariant("disk full")
                                          << 1;
        // A thrown value without a text gets a fixed message in its place.
        QTest::newRow("any other failure")
            << Outcome::OtherFailure << QList<QJSValue>{} << QStringList{"Неизвестная ошибка команды", ""}
            << false << QVariant("Неизвестная ошибка команды") << 1;
    }

    void upRecordsItsOutcome()
    {
        QFETCH(Outcome, outcome);
        QFETCH(QList<QJSValue>, list);
        QFETCH(QStringList, answer);
        QFETCH(bool, finished);
        QFETCH(QVariant, message);
        QFETCH(int, warnings);

        FlowTestLog log;
        TestCommand command({{"client", "c1"}}, QStringLiteral("apply_client_promotion_flow"),
                            QStringLiteral("order-1"));
        command.outcome = outcome;
        command.list = list;
        // Creates the row that up() will update with the outcome.
        command.initializeRecord();
        QCOMPARE(texts(answerOf(command.up())), answer);

        const QList<Row> stored = rows();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().isFinished.toBool(), finished);
        // Nullness is compared first, because toString() would make NULL and an empty text look
        // alike.
        QCOMPARE(stored.first().errorMessage.isNull(), message.isNull());
        if (!message.isNull())
            QCOMPARE(stored.first().errorMessage.toString(), message.toString());
        // The description column stays NULL in all the cases above, including those that answer
        // with an empty description.
        QVERIFY(stored.first().errorDescription.isNull());
        QCOMPARE(stored.first().flowArgs, QStringLiteral("{\"client\":\"c1\"}"));
        const auto records = log.records(QStringLiteral("[FLOW_CMD] op=up name=\"TestCommand\" status=error"));
        QCOMPARE(records.size(), warnings);
    }

    // A second command with the same name, flow and entity must keep the existing row: the stored
    // n stays 1, not 2. The quote in the entity id also checks that it reaches the SQL intact.
    void recordIsCreatedOnce()
    {
        TestCommand first({{"n", 1}}, QStringLiteral("flow"), QStringLiteral("e'1"));
        first.initializeRecord();
        TestCommand second({{"n", 2}}, QStringLiteral("flow"), QStringLiteral("e'1"));
        second.initializeRecord();
        const QList<Row> stored = rows();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().flowArgs, QStringLiteral("{\"n\":1}"));
        QVERIFY(!stored.first().isFinished.toBool());
    }

    // A command without a record still runs and answers, but writes no row and logs nothing.
    void upWithoutRecordStoresNothing()
    {
        FlowTestLog log;
        TestCommand command({}, QStringLiteral("flow"), QStringLiteral("e1"));
        command.list = {QJSValue("x")};
        QCOMPARE(texts(answerOf(command.up())), QStringList{"x"});
        QVERIFY(rows().isEmpty());
        QVERIFY(log.records(QStringLiteral("[FLOW_CMD]")).isEmpty());
    }

    // Undoing a command does not touch its status: after a successful up() the row stays finished
    // even though down() fails. That failure is still answered and logged.
    void downLeavesTheRecord()
    {
        TestCommand command({}, QStringLiteral("flow"), QStringLiteral("e1"));
        command.initializeRecord();
        answerOf(command.up());

        FlowTestLog log;
        command.outcome = Outcome::AppFailure;
        QCOMPARE(texts(answerOf(command.down())), (QStringList{"Бонусы не начислены", ""}));
        QCOMPARE(log.records(QStringLiteral("[FLOW_CMD] op=down name=\"TestCommand\" status=error")).size(), 1);
        QVERIFY(rows().first().isFinished.toBool());
    }

    // Updating replaces an existing key and adds a new one. The quote and the %1 would spoil a
    // statement glued together from text or filled in with QString::arg, so both must come back
    // unchanged.
    void argumentsAreStoredWhole()
    {
        TestCommand command({{"a", "x"}}, QStringLiteral("flow"), QStringLiteral("e1"));
        command.initializeRecord();
        command.updateFlowArg(QStringLiteral("a"), QStringLiteral("it's %1"));
        command.updateFlowArg(QStringLiteral("b"), 2);
        QCOMPARE(rows().first().flowArgs, QStringLiteral("{\"a\":\"it's %1\",\"b\":2}"));
    }

    void failedStatusWriteStillAnswers()
    {
        TestCommand command({}, QStringLiteral("flow"), QStringLiteral("e1"));
        command.initializeRecord();
        // With the table out of the way the status write fails, while the step itself still
        // succeeds in answering.
        exec(QStringLiteral("ALTER TABLE flow_commands_hash RENAME TO flow_commands_hash_away"));
        FlowTestLog log;
        command.list = {QJSValue("m"), QJSValue("d")};
        const QStringList answer = texts(answerOf(command.up()));
        // The name is restored before the comparisons, because a failed QCOMPARE returns at once
        // and would leave later tests without the table.
        exec(QStringLiteral("ALTER TABLE flow_commands_hash_away RENAME TO flow_commands_hash"));
        QCOMPARE(answer, (QStringList{"m", "d"}));
        QCOMPARE(log.records(QStringLiteral("[FLOW_CMD] op=writeStatusRecord status=error msg=")).size(), 1);
    }

    void unknownTypeMakesACommandThatDoesNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("empty") << QString();
        QTest::newRow("never registered") << QStringLiteral("ReturnDiscountCommand");
    }

    // An unregistered type still gives a usable object, so callers need no null check. The mistake
    // shows up as one warning, which must not reveal the arguments, hence the search for the pin
    // value.
    void unknownTypeMakesACommandThatDoesNothing()
    {
        QFETCH(QString, type);
        FlowTestLog log;
        std::unique_ptr<IFlowCommand> command(FlowCommandsFactory::create(
            type, nullptr, AppServices{}, {{"pin", "1234"}}, QStringLiteral("flow"), QStringLiteral("e1")));
        QVERIFY(dynamic_cast<UnknownFlowCommand *>(command.get()));
        QCOMPARE(command->name(), QStringLiteral("UnknowFlowCommand"));
        const auto records = log.records(QStringLiteral("unknown command type"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, 2);
        QVERIFY(!records.first().text.contains(QStringLiteral("1234")));

        // Both directions must be finished on return and answer an empty list, without any
        // waiting.
        QFuture<QList<QJSValue>> up = command->up();
        QVERIFY(up.isFinished());
        QVERIFY(up.result().isEmpty());
        QFuture<QList<QJSValue>> down = command->down();
        QVERIFY(down.isFinished());
        QVERIFY(down.result().isEmpty());
    }

    void readerAnswersOneFlowAndEntity()
    {
        // Doubled quotes are SQL for a single one, so the flow is f'1 and the entity e'1. Row D
        // differs in entity and row E lacks the quote in its flow name, so neither may be
        // returned.
        exec(QStringLiteral(
            "INSERT INTO flow_commands_hash (flow_name, command_name, entity_uuid, flow_args, is_finished, "
            "error_message) VALUES "
            "('f''1', 'A', 'e''1', '{\"k\":1}', 1, NULL), "
            "('f''1', 'B', 'e''1', '[1,2]', 0, 'm'), "
            "('f''1', 'C', 'e''1', 'not json', 0, NULL), "
            "('f''1', 'D', 'other', '{}', 0, NULL), "
            "('f1', 'E', 'e''1', '{}', 0, NULL)"));

        const QList<FlowCommandHash> all = FlowHashReader::all(QStringLiteral("f'1"), QStringLiteral("e'1")).result();
        QStringList names;
        for (const FlowCommandHash &row : all)
            names.append(row.commandName);
        // This also guards the at() calls below, since a mismatch ends the test before they run.
        QCOMPARE(names, (QStringList{"A", "B", "C"}));
        QCOMPARE(all.at(0).flowArgs, (QJsonObject{{"k", 1}}));
        QVERIFY(all.at(0).isFinished);
        QCOMPARE(all.at(0).errorMessage, QString());
        QCOMPARE(all.at(1).errorMessage, QStringLiteral("m"));
        // Arguments that are an array, as in B, or no JSON at all, as in C, are read as an empty
        // object and the row is kept.
        QVERIFY(all.at(1).flowArgs.isEmpty());
        QVERIFY(all.at(2).flowArgs.isEmpty());
        QCOMPARE(all.at(0).entityUuid, QStringLiteral("e'1"));

        const QList<FlowCommandHash> open =
            FlowHashReader::unfinished(QStringLiteral("f'1"), QStringLiteral("e'1")).result();
        // Of the three matching rows A is finished, which leaves B and C.
        QCOMPARE(open.size(), 2);
        QCOMPARE(open.first().commandName, QStringLiteral("B"));
    }

    // A failing query gives an empty list instead of an exception. The table gets its name back
    // before any check can end the test early.
    void readerWithoutTableAnswersNothing()
    {
        exec(QStringLiteral("ALTER TABLE flow_commands_hash RENAME TO flow_commands_hash_away"));
        FlowTestLog log;
        const QList<FlowCommandHash> all = FlowHashReader::all(QStringLiteral("f"), QStringLiteral("e")).result();
        exec(QStringLiteral("ALTER TABLE flow_commands_hash_away RENAME TO flow_commands_hash"));
        QVERIFY(all.isEmpty());
        int infoRecords = 0;
        // The comparison adds 1 for a record of level 1 and 0 for others, so exactly one such
        // record is expected.
        for (const auto &record : log.records(QString()))
            infoRecords += record.level == 1;
        QCOMPARE(infoRecords, 1);
    }
};

QTEST_GUILESS_MAIN(TestFlowCommands)
#include "tst_flowcommands.moc"

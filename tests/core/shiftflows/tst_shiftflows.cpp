#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "flowtestlog.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "shared/operationguard.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

const QString kOpenedAt = QStringLiteral("2026-12-17T07:30:00.000Z");
const QString kClosedAt = QStringLiteral("2026-12-16T23:45:00.000Z");

QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

template<typename T>
void waitFor(QFuture<T> future)
{
    QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QVERIFY(future.isFinished());
}

} // namespace

class TestShiftFlows : public QObject
{
    Q_OBJECT

private:
    QString u(const char *base) const { return m_bench->uuid(base); }
    AppEnv *env() const { return m_bench->env(); }
    QStringList run(const QString &key, const QJsonObject &args) { return m_bench->run(key, args); }
    QVariant value(const QString &sql) { return m_bench->value(sql); }
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }

    // What a refusal or failure must leave: the shift tables and the journal as they were, the
    // environment untouched and nothing announced.
    struct Snapshot
    {
        QVariant shifts;
        QVariant amounts;
        QVariant journal;
        QString general;
        QString personal;
    };
    Snapshot snapshot()
    {
        return {value(QStringLiteral("SELECT group_concat(uuid || '|' || IFNULL(closed_at, '') || '|' || "
                                     "IFNULL(updated_at, '')) FROM (SELECT * FROM shift ORDER BY uuid)")),
                value(QStringLiteral("SELECT COUNT(*) FROM shift_amount")), value(QStringLiteral("SELECT COUNT(*) FROM sync")),
                env()->generalShift.get().uuid() + env()->generalShift.get().closed_at().toString(),
                env()->personalShift.get().uuid() + env()->personalShift.get().closed_at().toString()};
    }
    void verifyUnchanged(const Snapshot &before)
    {
        const Snapshot after = snapshot();
        QCOMPARE(after.shifts, before.shifts);
        QCOMPARE(after.amounts, before.amounts);
        QCOMPARE(after.journal, before.journal);
        QCOMPARE(after.general, before.general);
        QCOMPARE(after.personal, before.personal);
        QCOMPARE(m_announced->count(), 0);
    }

    // What the flow announced; the environment adds {"order"} of its own whenever the general shift
    // changes, which is not the flow's.
    QList<TableSet> flowAnnouncements() const
    {
        QList<TableSet> sets;
        for (const QList<QVariant> &signal : std::as_const(*m_announced)) {
            const TableSet tables = signal.first().value<TableSet>();
            if (tables != TableSet{QStringLiteral("order")})
                sets << tables;
        }
        return sets;
    }

    // Orders of the open shift keep it from closing; the closing tests start from a shift without them.
    void dropOrders()
    {
        exec(QStringLiteral("DELETE FROM receipt"));
        exec(QStringLiteral("DELETE FROM `order`"));
    }

    void setPersonal(const char *base)
    {
        const Shift stored = m_bench->logic()->shiftLogic(u(base)).shift().result();
        QVERIFY(stored.isValid());
        env()->personalShift.set(stored);
    }

    void verifyWarning(const QString &tag, const QStringList &answer)
    {
        const auto records = m_log->records(tag);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, 2);
        QCOMPARE(records.first().text, QStringLiteral("%1 status=error msg=\"%2\" desc=\"%3\"")
                                            .arg(tag, answer.value(0), answer.value(1)));
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_mathContext);
        QVERIFY(m_bench->isValid());
        exec(QStringLiteral("UPDATE user_general SET pin = '1111'"));
        waitFor(env()->userModel.update());
        waitFor(env()->shiftModel.update());
        QCOMPARE(env()->userModel.rowCount(), 2);
        m_shiftTester = std::make_unique<QAbstractItemModelTester>(
            &env()->shiftModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The rows change where the views read them: on the GUI thread, whichever thread ran the flow.
        m_resetsOffGuiThread = 0;
        connect(&env()->shiftModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++m_resetsOffGuiThread;
        }, Qt::DirectConnection);
        m_announced = std::make_unique<QSignalSpy>(env(), &AppEnv::tablesChanged);
        m_log = std::make_unique<TestSupport::FlowTestLog>();
    }

    void cleanup()
    {
        QCOMPARE(m_resetsOffGuiThread, 0);
        m_log.reset();
        m_announced.reset();
        m_shiftTester.reset();
        m_bench.reset();
    }

    void openGeneralShift()
    {
        exec(QStringLiteral("UPDATE shift SET closed_at = '2026-12-16T23:00:00.000Z' WHERE type = 'general'"));
        env()->generalShift.set(Shift());
        setPersonal("p2");
        const QJsonArray cash{QJsonObject{{"legal_entity_id", 1}, {"amount", 125050}},
                              QJsonObject{{"legal_entity_id", 2}, {"amount", 2550}}, 5,
                              QJsonObject{{"legal_entity_id", 3}, {"amount", 10.5}},
                              QJsonObject{{"legal_entity_id", 4}, {"amount", "700"}}};
        QCOMPARE(run(QStringLiteral("open_shift"), {{"user_id", 2}, {"uuid", "g3"}, {"open_date", kOpenedAt},
                                                    {"comment", "Утро"}, {"cash_balance_json", cash}}),
                 QStringList{QStringLiteral("false")});

        QCOMPARE(value(QStringLiteral("SELECT type || '|' || number || '|' || user_id || '|' || created_by || '|' || "
                                      "created_amount || '|' || created_comment || '|' || is_fiscal || '|' || "
                                      "created_at || '|' || updated_at || '|' || IFNULL(closed_at, 'open') "
                                      "FROM shift WHERE uuid = 'g3'"))
                     .toString(),
                 QStringLiteral("general|3|2|2|127600|Утро|0|%1|%1|open").arg(kOpenedAt));
        QCOMPARE(value(QStringLiteral("SELECT group_concat(legal_entity_id || ':' || amount || ':' || type, ' ') FROM "
                                      "(SELECT * FROM shift_amount WHERE shift_uuid = 'g3' ORDER BY legal_entity_id)"))
                     .toString(),
                 QStringLiteral("1:125050:created 2:2550:created 3:0:created 4:0:created"));

        const QStringList journal = m_bench->journalTables();
        QCOMPARE(journal, (QStringList{"shift", "shift_amount", "shift_amount", "shift_amount", "shift_amount"}));
        const QJsonObject body = m_bench->journalBody(QStringLiteral("g3"));
        QCOMPARE(keysOf(body), sorted({"uuid", "parent_uuid", "type", "user_id", "number", "is_fiscal", "created_by",
                                       "created_at", "updated_at", "closed_at", "created_amount", "created_comment"}));
        QCOMPARE(body.value("created_at").toString(), kOpenedAt);
        QVERIFY(body.value("closed_at").isNull());
        const QString cashUuid = value(QStringLiteral("SELECT uuid FROM shift_amount WHERE legal_entity_id = 1")).toString();
        QCOMPARE(keysOf(m_bench->journalBody(cashUuid)),
                 sorted({"uuid", "shift_uuid", "legal_entity_id", "amount", "created_at", "updated_at", "type"}));

        QCOMPARE(env()->generalShift.get().uuid(), QStringLiteral("g3"));
        QVERIFY(env()->generalShift.get().isOpen());
        QVERIFY(env()->personalShift.get().uuid().isEmpty());
        QCOMPARE(env()->shiftModel.shiftAt(0).uuid(), QStringLiteral("g3"));
        QCOMPARE(flowAnnouncements(),
                 QList<TableSet>{(TableSet{QStringLiteral("shift"), QStringLiteral("shift_amount")})});
    }

    void generalShiftNumbers_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<int>("number");
        QTest::newRow("next after the highest, closed ones counted") << QJsonObject{} << 3;
        QTest::newRow("given number used as it is") << QJsonObject{{"number", 2}} << 2;
    }
    void generalShiftNumbers()
    {
        QFETCH(QJsonObject, args);
        env()->generalShift.set(Shift());
        args.insert(QStringLiteral("uuid"), QStringLiteral("g9"));
        QCOMPARE(run(QStringLiteral("open_shift"), args), QStringList{QStringLiteral("false")});
        QTEST(value(QStringLiteral("SELECT number FROM shift WHERE uuid = 'g9'")).toInt(), "number");
        QCOMPARE(value(QStringLiteral("SELECT created_amount FROM shift WHERE uuid = 'g9'")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM shift_amount")).toInt(), 0);
        QCOMPARE(m_bench->journalTables(), QStringList{QStringLiteral("shift")});
    }

    void openGeneralShiftRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");
        const QString refused = QStringLiteral("Невозможно открыть смену!");
        QTest::newRow("general shift open") << "" << QJsonObject{} << QStringList{refused, "Общая смена уже открыта"};
        QTest::newRow("not the main terminal")
            << "slave" << QJsonObject{} << QStringList{refused, "Открывать смену можно только на главном терминале"};
        QTest::newRow("unknown user") << "closed" << QJsonObject{{"user_id", 42}}
                                      << QStringList{"Пользователь не найден!", ""};
        QTest::newRow("nobody signed in") << "nobody" << QJsonObject{} << QStringList{"Пользователь не найден!", ""};
        QTest::newRow("date that is no date")
            << "closed" << QJsonObject{{"open_date", "вчера"}} << QStringList{refused, "Неверная дата открытия смены"};
        QTest::newRow("uuid of a stored shift")
            << "closed" << QJsonObject{{"uuid", "g1"}} << QStringList{refused, "Смена с таким идентификатором уже есть"};
        QTest::newRow("empty uuid") << "closed" << QJsonObject{{"uuid", ""}}
                                    << QStringList{refused, "Неверный идентификатор смены"};
        QTest::newRow("cash beyond a stored amount")
            << "closed"
            << QJsonObject{{"cash_balance_json", QJsonArray{QJsonObject{{"amount", 2147483647}},
                                                            QJsonObject{{"amount", 1}}}}}
            << QStringList{refused, "Сумма наличных вне допустимого диапазона"};
    }
    void openGeneralShiftRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        if (setup != QLatin1String(""))
            env()->generalShift.set(Shift());
        if (setup == QLatin1String("slave")) {
            TermianlConfig config;
            config.is_master = false;
            env()->terminalConfig.set(config);
        }
        if (setup == QLatin1String("nobody"))
            env()->user.set(User());
        const Snapshot before = snapshot();
        QCOMPARE(run(QStringLiteral("open_shift"), args), answer);
        verifyUnchanged(before);
        verifyWarning(QStringLiteral("[FLOW][OPENGENERALSHIFT]"), answer);
    }

    // Two openings at once: the one that holds the claim waits for the write lock the test keeps,
    // and the other is turned away meanwhile instead of waiting.
    void twoGeneralOpeningsAtOnce()
    {
        env()->generalShift.set(Shift());
        QSqlQuery lock(QSqlDatabase::database());
        QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

        std::unique_ptr<IFlow> first(
            FlowFactory::create(QStringLiteral("open_shift"), env(), m_bench->services(), {{"uuid", "ga"}}));
        std::unique_ptr<IFlow> second(
            FlowFactory::create(QStringLiteral("open_shift"), env(), m_bench->services(), {{"uuid", "gb"}}));
        QList<QFuture<QList<QJSValue>>> answers{first->run(), second->run()};
        QDeadlineTimer deadline(4000);
        while (!answers[0].isFinished() && !answers[1].isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int refusedIndex = answers[0].isFinished() ? 0 : 1;
        QVERIFY(answers[refusedIndex].isFinished());
        QCOMPARE(TestSupport::FlowBench::texts(answers[refusedIndex].result()),
                 (QStringList{"Смена уже открывается", "Дождитесь окончания"}));
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));

        waitFor(answers[1 - refusedIndex]);
        QCOMPARE(TestSupport::FlowBench::texts(answers[1 - refusedIndex].result()), QStringList{"false"});
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM shift WHERE uuid IN ('ga', 'gb')")).toInt(), 1);
        // The claim ended with the run.
        QVERIFY(OperationGuard(QStringLiteral("open_general_shift")).acquired());
    }

    void closeGeneralShift_data()
    {
        QTest::addColumn<QJsonValue>("closeDate");
        QTest::newRow("ISO text") << QJsonValue(kClosedAt);
        QTest::newRow("seconds since the epoch")
            << QJsonValue(double(QDateTime::fromString(kClosedAt, Qt::ISODateWithMs).toSecsSinceEpoch()));
    }
    void closeGeneralShift()
    {
        QFETCH(QJsonValue, closeDate);
        dropOrders();
        setPersonal("p2");
        exec(QStringLiteral("UPDATE shift SET updated_at = '2026-12-16T09:00:00.000Z' WHERE uuid = 'p3'"));
        const QVariant p3UpdatedAt = value(QStringLiteral("SELECT IFNULL(updated_at, 'none') FROM shift WHERE uuid = 'p3'"));
        const QJsonArray cash{QJsonObject{{"legal_entity_id", 1}, {"amount", 98765}},
                              QJsonObject{{"legal_entity_id", 2}, {"amount", 617}}, QStringLiteral("x")};
        QCOMPARE(run(QStringLiteral("close_shift"),
                     {{"close_date", closeDate}, {"comment", "Вечер"}, {"cash_balance_json", cash}}),
                 QStringList{QStringLiteral("false")});

        QCOMPARE(value(QStringLiteral("SELECT group_concat(uuid || '=' || closed_at, ' ') FROM (SELECT * FROM shift "
                                      "WHERE closed_at = '%1' ORDER BY uuid)")
                           .arg(kClosedAt))
                     .toString(),
                 QStringLiteral("g2=%1 p2=%1 p3=%1").arg(kClosedAt));
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(updated_at, 'none') FROM shift WHERE uuid = 'p3'")), p3UpdatedAt);
        QCOMPARE(value(QStringLiteral("SELECT updated_at || '|' || closed_amount || '|' || closed_comment || '|' || "
                                      "is_fiscal FROM shift WHERE uuid = 'g2'"))
                     .toString(),
                 QStringLiteral("%1|99382|Вечер|0").arg(kClosedAt));
        QCOMPARE(value(QStringLiteral("SELECT group_concat(amount || ':' || type, ' ') FROM (SELECT * FROM "
                                      "shift_amount WHERE shift_uuid = 'g2' ORDER BY amount)"))
                     .toString(),
                 QStringLiteral("617:closed 98765:closed"));

        QStringList journal = m_bench->journal();
        QCOMPARE(journal.size(), 5);
        QCOMPARE(sorted(journal.mid(0, 2)), (QStringList{"shift:p2", "shift:p3"}));
        QCOMPARE(journal.at(2), QStringLiteral("shift:g2"));
        QCOMPARE(keysOf(m_bench->journalBody(QStringLiteral("p3"))), sorted({"uuid", "created_at", "updated_at", "closed_at"}));
        QCOMPARE(keysOf(m_bench->journalBody(QStringLiteral("g2"))),
                 sorted({"uuid", "created_at", "updated_at", "closed_at", "is_fiscal", "closed_amount", "closed_comment"}));

        QCOMPARE(env()->generalShift.get().closed_at().toString(Qt::ISODateWithMs), kClosedAt);
        QVERIFY(!env()->generalShift.get().is_fiscal());
        QCOMPARE(env()->personalShift.get().uuid(), QStringLiteral("p2"));
        QCOMPARE(env()->personalShift.get().closed_at().toString(Qt::ISODateWithMs), kClosedAt);
        QVERIFY(!env()->shiftModel.shiftByUuid(QStringLiteral("p3")).isOpen());
        QVERIFY(!env()->shiftModel.shiftByUuid(QStringLiteral("g2")).isOpen());
        QCOMPARE(flowAnnouncements(), QList<TableSet>{TableSet{QStringLiteral("shift_amount")}});
    }

    void closeGeneralShiftRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");
        const QString refused = QStringLiteral("Невозможно закрыть смену");
        QTest::newRow("no open general shift") << "no shift" << QJsonObject{} << QStringList{refused, "Общая смена уже закрыта"};
        QTest::newRow("closed meanwhile by another terminal")
            << "closed in table" << QJsonObject{} << QStringList{refused, "Общая смена уже закрыта"};
        QTest::newRow("unknown user") << "no orders" << QJsonObject{{"user_id", 42}}
                                      << QStringList{"Пользователь не найден", ""};
        QTest::newRow("date that is no date") << "no orders" << QJsonObject{{"close_date", "завтра"}}
                                              << QStringList{refused, "Неверная дата закрытия смены"};
    }
    void closeGeneralShiftRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        dropOrders();
        if (setup == QLatin1String("no shift"))
            env()->generalShift.set(Shift());
        if (setup == QLatin1String("closed in table"))
            exec(QStringLiteral("UPDATE shift SET closed_at = '2026-12-16T20:00:00.000Z' WHERE uuid = 'g2'"));
        const Snapshot before = snapshot();
        QCOMPARE(run(QStringLiteral("close_shift"), args), answer);
        verifyUnchanged(before);
        verifyWarning(QStringLiteral("[FLOW][CLOSEGENERALSHIFT]"), answer);
    }

    void closeGeneralShiftWithUnpaidOrders()
    {
        const Snapshot before = snapshot();
        const QStringList answer = run(QStringLiteral("close_shift"), {});
        QCOMPARE(answer.value(0), QStringLiteral("Невозможно закрыть смену"));
        QVERIFY2(answer.value(1).startsWith(QStringLiteral("Не оплачены чеки в заказах: "))
                     || answer.value(1).startsWith(QStringLiteral("Не закрыты заказы: ")),
                 qPrintable(answer.value(1)));
        verifyUnchanged(before);
    }

    void twoGeneralClosingsAtOnce()
    {
        dropOrders();
        OperationGuard running(QStringLiteral("close_general_shift"));
        const Snapshot before = snapshot();
        QCOMPARE(run(QStringLiteral("close_shift"), {}), (QStringList{"Смена уже закрывается", "Дождитесь окончания"}));
        verifyUnchanged(before);
    }

    // The waiter's day: open with nothing given, close with nothing given, and a second closing refused.
    void personalShiftRoundTrip()
    {
        exec(QStringLiteral("UPDATE shift SET closed_at = '2026-12-16T16:00:00.000Z' WHERE uuid = 'p2'"));
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        QCOMPARE(run(QStringLiteral("open_personal_shift"), {}), QStringList{QStringLiteral("false")});
        const Shift opened = env()->personalShift.get();
        QVERIFY(opened.isOpen());
        QVERIFY(opened.created_at() >= before);
        QCOMPARE(opened.parent_uuid(), QStringLiteral("g2"));
        QCOMPARE(opened.user_id(), 1);
        QCOMPARE(opened.number(), 4);
        QCOMPARE(value(QStringLiteral("SELECT type || '|' || number || '|' || created_by || '|' || "
                                      "IFNULL(closed_at, 'open') FROM shift WHERE uuid = '%1'")
                           .arg(opened.uuid()))
                     .toString(),
                 QStringLiteral("personal|4|1|open"));
        QCOMPARE(keysOf(m_bench->journalBody(opened.uuid())),
                 sorted({"uuid", "parent_uuid", "number", "type", "user_id", "created_by", "created_at", "updated_at",
                         "closed_at"}));
        QCOMPARE(env()->shiftModel.shiftAt(0).uuid(), opened.uuid());
        QCOMPARE(m_announced->count(), 1);
        QCOMPARE(m_announced->takeFirst().first().value<TableSet>(), TableSet{QStringLiteral("shift")});

        QCOMPARE(run(QStringLiteral("close_personal_shift"), {{"close_date", kOpenedAt}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT closed_at || '|' || updated_at FROM shift WHERE uuid = '%1'")
                           .arg(opened.uuid()))
                     .toString(),
                 QStringLiteral("%1|%1").arg(kOpenedAt));
        QCOMPARE(keysOf(m_bench->journalBody(opened.uuid())), sorted({"uuid", "created_at", "updated_at", "closed_at"}));
        QVERIFY(!env()->personalShift.get().isOpen());
        QCOMPARE(env()->personalShift.get().uuid(), opened.uuid());
        QVERIFY(!env()->shiftModel.shiftAt(0).isOpen());
        QCOMPARE(m_announced->count(), 1);

        QCOMPARE(run(QStringLiteral("close_personal_shift"), {}),
                 (QStringList{"Невозможно закрыть личную смену!", "Личная смена еще не открыта"}));
    }

    void openPersonalShiftRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no general shift") << "no general" << QJsonObject{} << "Общая смена еще не открыта";
        QTest::newRow("own shift open in the table") << "" << QJsonObject{} << "Личная смена уже открыта";
        QTest::newRow("own shift open in the environment") << "env" << QJsonObject{} << "Личная смена уже открыта";
        QTest::newRow("uuid of a stored shift") << "p2 closed" << QJsonObject{{"uuid", "g1"}}
                                                << "Смена с таким идентификатором уже есть";
        QTest::newRow("date that is no date") << "p2 closed" << QJsonObject{{"open_date", 17}}
                                              << "Неверная дата открытия смены";
    }
    void openPersonalShiftRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QJsonObject, args);
        QFETCH(QString, reason);
        if (setup == QLatin1String("no general"))
            env()->generalShift.set(Shift());
        if (setup == QLatin1String("env"))
            setPersonal("p2");
        if (setup == QLatin1String("p2 closed"))
            exec(QStringLiteral("UPDATE shift SET closed_at = '2026-12-16T16:00:00.000Z' WHERE uuid = 'p2'"));
        const Snapshot before = snapshot();
        const QStringList answer{QStringLiteral("Невозможно открыть личную смену!"), reason};
        QCOMPARE(run(QStringLiteral("open_personal_shift"), args), answer);
        verifyUnchanged(before);
        verifyWarning(QStringLiteral("[FLOW][OPENPERSONALSHIFT]"), answer);
    }

    // Only the waiter's own open personal shift can be closed.
    void closePersonalShiftRefusals_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another waiter's shift") << QJsonObject{{"uuid", "p3"}} << "Личная смена еще не открыта";
        QTest::newRow("the general shift") << QJsonObject{{"uuid", "g2"}} << "Личная смена еще не открыта";
        QTest::newRow("an own closed shift") << QJsonObject{{"uuid", "p1"}} << "Личная смена еще не открыта";
        QTest::newRow("no such shift") << QJsonObject{{"uuid", "nope"}} << "Личная смена еще не открыта";
        QTest::newRow("date that is no date") << QJsonObject{{"close_date", "2026-13-45"}}
                                              << "Неверная дата закрытия смены";
    }
    void closePersonalShiftRefusals()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, reason);
        setPersonal("p2");
        const Snapshot before = snapshot();
        const QStringList answer{QStringLiteral("Невозможно закрыть личную смену!"), reason};
        QCOMPARE(run(QStringLiteral("close_personal_shift"), args), answer);
        verifyUnchanged(before);
        verifyWarning(QStringLiteral("[FLOW][CLOSEPERSONALSHIFT]"), answer);
    }

    // A journal that cannot be written takes every row of the run with it.
    void failedJournalWriteLeavesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("brokenTable");
        QTest::newRow("open general, cash rows") << "open_shift"
            << QJsonObject{{"cash_balance_json", QJsonArray{QJsonObject{{"amount", 100}}}}} << "shift_amount";
        QTest::newRow("close general, cash rows") << "close_shift"
            << QJsonObject{{"cash_balance_json", QJsonArray{QJsonObject{{"amount", 100}}}}} << "shift_amount";
        QTest::newRow("close general, shifts") << "close_shift" << QJsonObject{} << "shift";
        QTest::newRow("open personal") << "open_personal_shift" << QJsonObject{} << "shift";
        QTest::newRow("close personal") << "close_personal_shift" << QJsonObject{} << "shift";
    }
    void failedJournalWriteLeavesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, brokenTable);
        dropOrders();
        if (key == QLatin1String("open_shift")) {
            exec(QStringLiteral("UPDATE shift SET closed_at = '2026-12-16T23:00:00.000Z' WHERE type = 'general'"));
            env()->generalShift.set(Shift());
        }
        if (key == QLatin1String("open_personal_shift"))
            exec(QStringLiteral("UPDATE shift SET closed_at = '2026-12-16T16:00:00.000Z' WHERE uuid = 'p2'"));
        if (key == QLatin1String("close_personal_shift"))
            setPersonal("p2");
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.name = '%1' "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END")
                 .arg(brokenTable));
        const Snapshot before = snapshot();
        const QStringList answer = run(key, args);
        QCOMPARE(answer.size(), 2);
        QVERIFY2(answer.join(' ').contains(QStringLiteral("journal unavailable")), qPrintable(answer.join(' ')));
        verifyUnchanged(before);
    }

private:
    TestSupport::EmptyMathCoreContext m_mathContext;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
    std::unique_ptr<QAbstractItemModelTester> m_shiftTester;
    std::unique_ptr<QSignalSpy> m_announced;
    int m_resetsOffGuiThread = 0;
    std::unique_ptr<TestSupport::FlowTestLog> m_log;
};

QTEST_MAIN(TestShiftFlows)
#include "tst_shiftflows.moc"

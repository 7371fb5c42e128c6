/*
 * Checks the client-saving flow from the outside: a test hands JSON arguments to save(), which
 * builds the flow by its factory key, runs it and returns its answer as text. An empty answer
 * means success, while a refusal is a message and a description. The tests then query the client
 * and sync tables to see what was stored or left alone.
 */
#include "flows/createclientflow.h"
#include "flows/flowfactory.h"
#include "services/env/appenv.h"

#include "emptyflowbench.h"
#include "flowtestlog.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using TestSupport::EmptyFlowBench;

class TestCreateClientFlow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EmptyFlowBench> m_bench;

    // Blocks until the flow has finished, so callers can query the database straight away. The
    // flow stays owned here until its result has been read, so it outlives its own run.
    QStringList save(const QJsonObject &args)
    {
        std::unique_ptr<IFlow> flow(
            FlowFactory::create(QStringLiteral("create_client"), m_bench->env(), m_bench->services(), args));
        Q_ASSERT(dynamic_cast<CreateClientFlow *>(flow.get()));
        // QTRY_VERIFY leaves the enclosing function without a value when it fails, so it sits in a
        // lambda. After a timeout control still reaches result() below, which blocks until the
        // future finishes.
        QFuture<QList<QJSValue>> future = flow->run();
        // The body must stay on its worker: waiting here could run it on this thread.
        [&] { QTRY_VERIFY(future.isFinished()); }();
        QStringList answer;
        for (const QJSValue &value : future.result())
            answer.append(value.toString());
        return answer;
    }

private slots:
    void init()
    {
        // QtTest calls this before each data row too, so rows of a data-driven test do not see one
        // another's clients.
        m_bench = std::make_unique<EmptyFlowBench>();
        QVERIFY(m_bench->isValid());
    }

    void cleanup() { m_bench.reset(); }

    void fullNameIsSplit_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("stored"); // last name, first name, patronymic
        // Runs of blanks separate the words, which go to last name, first name and patronymic in
        // that order; the fourth word is dropped.
        QTest::newRow("four words") << QJsonObject{{"fullname", " Иванов  Иван Иванович Лишний "}}
                                    << QStringList{"Иванов", "Иван", "Иванович"};
        // Two words settle all three fields, so the patronymic given separately is replaced by an
        // empty one.
        QTest::newRow("two words empty the patronymic")
            << QJsonObject{{"fullname", "Петров Пётр"}, {"patronymic", "Петрович"}}
            << QStringList{"Петров", "Пётр", ""};
        // With a single word the other two parts come from their own arguments, with outer blanks
        // removed.
        QTest::newRow("one word is the first name")
            << QJsonObject{{"fullname", "Анна"}, {"lastname", " Смирнова "}, {"patronymic", "Сергеевна"}}
            << QStringList{"Смирнова", "Анна", "Сергеевна"};
        // A blank full name differs from a missing one: it replaces "Олег" with an empty first
        // name, while the row below, without the key, keeps it.
        QTest::newRow("blank empties the first name")
            << QJsonObject{{"fullname", "   "}, {"firstname", "Олег"}, {"lastname", "Кузнецов"}}
            << QStringList{"Кузнецов", "", ""};
        QTest::newRow("no full name") << QJsonObject{{"firstname", " Олег "}, {"lastname", "Кузнецов"}}
                                      << QStringList{"Кузнецов", "Олег", ""};
    }

    void fullNameIsSplit()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, stored);
        // The spy has to exist before the save, or a signal sent during it would be missed.
        QSignalSpy announced(m_bench->env(), &AppEnv::tablesChanged);

        QCOMPARE(save(args), QStringList{});

        // IFNULL lets a NULL name part compare equal to an empty one.
        QSqlQuery query(QStringLiteral("SELECT IFNULL(lastname,''), IFNULL(firstname,''), "
                                       "IFNULL(patronymic,''), uuid FROM client"));
        QVERIFY(query.next());
        QCOMPARE((QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()}),
                 stored);
        const QString uuid = query.value(3).toString();
        // 36 characters is the hyphenated UUID text without braces; with them it would be 38.
        QCOMPARE(uuid.size(), 36);
        QVERIFY(!query.next());

        QSqlQuery journal(QStringLiteral("SELECT entity_uuid, name, is_sync FROM sync"));
        QVERIFY(journal.next());
        QCOMPARE(journal.value(0).toString(), uuid);
        QCOMPARE(journal.value(1).toString(), QStringLiteral("client"));
        QCOMPARE(journal.value(2).toInt(), 0);
        QVERIFY(!journal.next());

        // The signal may arrive through the event loop after save() has returned, so the count is
        // awaited.
        QTRY_COMPARE(announced.count(), 1);
        QCOMPARE(announced.first().first().value<TableSet>(), TableSet{QStringLiteral("client")});
    }

    void takenPhoneIsRefusedAndWritesNothing()
    {
        QCOMPARE(save({{"lastname", "Иванов"}, {"phone", "+79990001122"}}), QStringList{});
        // Counted after the first, successful save, so the later comparison shows just what the
        // refused one wrote.
        const int journalRows = EmptyFlowBench::rowsOf(QStringLiteral("sync"));

        TestSupport::FlowTestLog log;
        QCOMPARE(save({{"lastname", "Петров"}, {"phone", "+79990001122"}}),
                 (QStringList{"Невозможно создать", "Данный номер телефона занят.\n"}));
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("client")), 1);
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("sync")), journalRows);
        const auto records = log.records(QStringLiteral("[FLOW][CREATECLIENT] status=error msg="));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, 2);
    }

    void editOfAnUnknownClientIsRefused()
    {
        // A uuid argument asks for an edit; when no client has it, the flow must refuse rather
        // than insert a new row.
        QCOMPARE(save({{"uuid", "no-such-client"}, {"lastname", "Иванов"}}),
                 (QStringList{"Невозможно сохранить", "Гость не найден"}));
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("client")), 0);
        QCOMPARE(EmptyFlowBench::rowsOf(QStringLiteral("sync")), 0);
    }

    void newClientGetsTheProgrammesBonus_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<int>("balance");
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QTest::newRow("welcome only") << QJsonObject{{"discountId", 5}} << 100;
        // Two days ahead lies within the programme's three-day margin, so 100 for the welcome plus
        // 50 for the birthday gives 150.
        QTest::newRow("born inside the window")
            << QJsonObject{{"discountId", 5}, {"bornDate", QDate::currentDate().addDays(2).toString("yyyy-MM-dd")}}
            << 150;
        QTest::newRow("born years ago")
            << QJsonObject{{"discountId", 5}, {"bornDate", QDate::currentDate().addYears(-30).toString("yyyy-MM-dd")}}
            << 100;
        // A date in another format does not fail the save; it just earns no birthday bonus.
        QTest::newRow("unreadable date") << QJsonObject{{"discountId", 5}, {"bornDate", "02.01.1990"}} << 100;
        QTest::newRow("no programme") << QJsonObject{{"bornDate", today}} << 0;
    }

    void newClientGetsTheProgrammesBonus()
    {
        QFETCH(QJsonObject, args);
        QFETCH(int, balance);
        QSqlQuery discount;
        // The id must match the discountId used in the data rows, and the two bonus amounts are
        // what their expected balances are built from.
        QVERIFY(discount.exec(QStringLiteral(
            "INSERT INTO discount (id, type, name, percent, sum, entity, entity_io_type, calc_type, welcome_bonus, "
            "birthday_bonus, birthday_before_days, birthday_after_days) "
            "VALUES (5, 'bonus', 'Клуб', 0, 0, 'client', 'in', 'bonus', 100, 50, 3, 3)")));
        args.insert(QStringLiteral("lastname"), QStringLiteral("Иванов"));
        QCOMPARE(save(args), QStringList{});
        QSqlQuery stored(QStringLiteral("SELECT IFNULL(bonus_balance, 0) FROM client"));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toInt(), balance);
    }

    void editRewritesTheStoredClient()
    {
        QCOMPARE(save({{"lastname", "Иванов"}, {"email", "a@example.org"}}), QStringList{});
        QSqlQuery stored(QStringLiteral("SELECT uuid, created_at FROM client"));
        QVERIFY(stored.next());
        const QString uuid = stored.value(0).toString();
        const QString createdAt = stored.value(1).toString();
        stored.finish(); // an open statement would keep this connection on the old snapshot

        // The email is sent again unchanged, so the edit must not be turned down because of a
        // value its own row already holds.
        QCOMPARE(save({{"uuid", uuid}, {"lastname", "Сидоров"}, {"email", "a@example.org"}}), QStringList{});
        QSqlQuery edited(QStringLiteral("SELECT lastname, created_at FROM client"));
        QVERIFY(edited.next());
        QCOMPARE(edited.value(0).toString(), QStringLiteral("Сидоров"));
        QCOMPARE(edited.value(1).toString(), createdAt);
        QVERIFY(!edited.next());
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop without needing a
// display. The moc include that follows is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestCreateClientFlow)
#include "tst_createclientflow.moc"

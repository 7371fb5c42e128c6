#include "orderfixture.h"

#include "logic/logicservice.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/ordernumber/ordernumberservice.h"
#include "shared/exceptions/textexception.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

const QString kIssuedKey = QStringLiteral("order-numbers");

// A list of issued numbers as it is stored: scope, then (order uuid, number) pairs, oldest first.
QString issuedList(const QString &scope, const QList<QPair<QString, QString>> &issued)
{
    QJsonArray entries;
    for (const auto &entry : issued)
        entries.append(QJsonObject{{"order_uuid", entry.first}, {"number", entry.second}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"scope", scope}, {"issued", entries}}).toJson(QJsonDocument::Compact));
}

// One order row: uuid, shift, number, minute of creation (later is newer), deleted.
struct OrderRow
{
    QString uuid;
    QString shift;
    QString number;
    int minute = 0;
    bool deleted = false;
};

} // namespace

Q_DECLARE_METATYPE(OrderRow)

class TestOrderNumbers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::OrderFixture> db;
    std::unique_ptr<AppEnv> env;
    std::unique_ptr<LogicService> logic;
    std::unique_ptr<OrderNumberService> service;

    void setMode(const QString &mode)
    {
        PointConfig point;
        point.type_numbering_orders = mode;
        env->pointConfig.set(point);
    }

    void addOrders(const QList<OrderRow> &orders)
    {
        for (const OrderRow &order : orders) {
            QVariantMap values{{"shift_uuid", order.shift},
                               {"number", order.number},
                               {"created_at", TestSupport::OrderFixture::at(QStringLiteral("10:%1").arg(order.minute, 2, 10, QLatin1Char('0')))}};
            if (order.deleted)
                values.insert("deleted_at", TestSupport::OrderFixture::at(QStringLiteral("11:00")));
            QVERIFY(db->addOrder(order.uuid, values));
        }
    }

private slots:
    void init()
    {
        db = std::make_unique<TestSupport::OrderFixture>();
        QVERIFY(db->isValid());
        QVERIFY(db->clearOrders());
        QVERIFY(db->addShift(QStringLiteral("s1"), {}));
        QVERIFY(db->addShift(QStringLiteral("s2"), {}));
        QVERIFY(db->addShift(QStringLiteral("closed"), {{"closed_at", TestSupport::OrderFixture::at("12:00")}}));
        env = std::make_unique<AppEnv>();
        logic = std::make_unique<LogicService>(env.get());
        service = std::make_unique<OrderNumberService>(env.get(), logic.get());
    }

    void cleanup()
    {
        service.reset();
        logic.reset();
        QThreadPool::globalInstance()->waitForDone();
        env.reset();
        db.reset();
    }

    void numbersByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<OrderRow>>("orders");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("scope");

        using Issued = QList<QPair<QString, QString>>;
        const QList<OrderRow> none;
        const QList<OrderRow> newestDeleted{{"a", "s1", "6", 1, false}, {"b", "s1", "7", 2, true}};

        QTest::newRow("point: first order of an empty database") << "point_without_deleted" << QString() << none
                                                                 << "s1" << "1" << "point";
        QTest::newRow("unknown mode numbers as the point does") << "" << QString() << none << "s1" << "1" << "point";
        QTest::newRow("point: a freed number is given again")
            << "point_without_deleted" << issuedList("point", Issued{{"a", "6"}, {"b", "7"}}) << newestDeleted << "s1"
            << "7" << "point";
        QTest::newRow("point with deleted: the deleted number counts")
            << "point_with_deleted" << issuedList("point", Issued{{"a", "6"}, {"b", "7"}}) << newestDeleted << "s1"
            << "8" << "point";
        QTest::newRow("shift with deleted: a new shift follows its newest order")
            << "shift_with_deleted" << issuedList("s1", Issued{{"x", "40"}}) << newestDeleted + QList<OrderRow>{{"c", "s2", "3", 1}}
            << "s2" << "4" << "s2";
        QTest::newRow("shift: a new shift without orders starts at 1")
            << "shift_without_deleted" << issuedList("s1", Issued{{"x", "40"}}) << newestDeleted << "s2" << "1" << "s2";
        QTest::newRow("shift: every entry deleted falls back to the database")
            << "shift_without_deleted" << issuedList("s1", Issued{{"b", "7"}}) << newestDeleted << "s1" << "7" << "s1";
        QTest::newRow("loop: 100 is followed by 1") << "loop_100_without_deleted" << issuedList("point", Issued{{"a", "100"}})
                                                    << QList<OrderRow>{{"a", "s1", "100", 1}} << "s1" << "1" << "point";
        QTest::newRow("loop: a number left from another mode wraps")
            << "loop_100_with_deleted" << issuedList("point", Issued{{"a", "250"}}) << none << "s1" << "1" << "point";
        QTest::newRow("loop: 99 in the database gives 100") << "loop_100_without_deleted" << QString()
                                                            << QList<OrderRow>{{"a", "s1", "99", 1}} << "s1" << "100"
                                                            << "point";
        QTest::newRow("letters around digits are dropped") << "point_with_deleted" << issuedList("point", Issued{{"a", "A-17"}})
                                                           << none << "s1" << "18" << "point";
        QTest::newRow("no digits at all") << "point_with_deleted" << issuedList("point", Issued{{"a", "AB"}}) << none
                                          << "s1" << "1" << "point";
        QTest::newRow("beyond 32 bits reads as 0") << "point_with_deleted"
                                                   << issuedList("point", Issued{{"a", "99999999999"}}) << none << "s1"
                                                   << "1" << "point";
        QTest::newRow("the largest 32-bit number does not overflow")
            << "point_with_deleted" << issuedList("point", Issued{{"a", "2147483647"}}) << none << "s1"
            << "2147483648" << "point";
    }

    void numbersByMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, stored);
        QFETCH(QList<OrderRow>, orders);
        QFETCH(QString, shift);
        QFETCH(QString, number);
        QFETCH(QString, scope);

        setMode(mode);
        addOrders(orders);
        if (!stored.isEmpty())
            ENVRepo::insertENV(kIssuedKey, stored);

        QCOMPARE(service->orderNumber(QStringLiteral("new"), shift), number);
        const QJsonObject list = QJsonDocument::fromJson(ENVRepo::selectENV(kIssuedKey).toUtf8()).object();
        QCOMPARE(list.value("scope").toString(), scope);
        const QJsonObject newest = list.value("issued").toArray().last().toObject();
        QCOMPARE(newest, (QJsonObject{{"order_uuid", "new"}, {"number", number}}));
    }

    void sameOrderKeepsItsNumber()
    {
        setMode(QStringLiteral("point_without_deleted"));
        QCOMPARE(service->orderNumber(QStringLiteral("o1"), QStringLiteral("s1")), QStringLiteral("1"));
        QCOMPARE(service->orderNumber(QStringLiteral("o2"), QStringLiteral("s1")), QStringLiteral("2"));
        QVERIFY(db->exec(QStringLiteral("UPDATE shift SET closed_at = '2026-12-16T12:00:00.000Z' WHERE uuid = 's1'")));
        QCOMPARE(service->orderNumber(QStringLiteral("o1"), QStringLiteral("s1")), QStringLiteral("1"));
        const QJsonObject list = QJsonDocument::fromJson(ENVRepo::selectENV(kIssuedKey).toUtf8()).object();
        QCOMPARE(list.value("issued").toArray().size(), 2);
    }

    void closedShiftRefusesAndKeepsTheList()
    {
        setMode(QStringLiteral("shift_without_deleted"));
        const QString stored = issuedList("closed", {{"a", "5"}});
        ENVRepo::insertENV(kIssuedKey, stored);
        try {
            service->orderNumber(QStringLiteral("new"), QStringLiteral("closed"));
            QFAIL("a closed shift gave a number");
        } catch (const TextException &refusal) {
            QCOMPARE(refusal.message(), QStringLiteral("Смена уже закрыта"));
            QCOMPARE(refusal.description(), QStringLiteral("Заказ нельзя создать в закрытой смене"));
        }
        QCOMPARE(ENVRepo::selectENV(kIssuedKey), stored);
    }

    void keepsTheNewest200()
    {
        setMode(QStringLiteral("point_with_deleted"));
        QList<QPair<QString, QString>> issued;
        for (int i = 1; i <= 200; ++i)
            issued.append({QStringLiteral("o%1").arg(i), QString::number(i)});
        ENVRepo::insertENV(kIssuedKey, issuedList("point", issued));
        QCOMPARE(service->orderNumber(QStringLiteral("o201"), QStringLiteral("s1")), QStringLiteral("201"));
        const QJsonArray kept =
            QJsonDocument::fromJson(ENVRepo::selectENV(kIssuedKey).toUtf8()).object().value("issued").toArray();
        QCOMPARE(kept.size(), 200);
        QCOMPARE(kept.first().toObject().value("order_uuid").toString(), QStringLiteral("o2"));
    }

    void notesNumbersOfLinks_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("newest");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<bool>("noted");

        QTest::newRow("ahead") << "point_without_deleted" << "10" << "12" << true;
        QTest::newRow("behind") << "point_without_deleted" << "10" << "9" << false;
        QTest::newRow("same") << "point_without_deleted" << "10" << "10" << false;
        QTest::newRow("loop: 3 after 98") << "loop_100_with_deleted" << "98" << "3" << true;
        QTest::newRow("loop: 60 after 5") << "loop_100_with_deleted" << "5" << "60" << false;
        QTest::newRow("loop: 51 after 1") << "loop_100_with_deleted" << "1" << "51" << true;
        QTest::newRow("loop: 52 after 1") << "loop_100_with_deleted" << "1" << "52" << false;
        QTest::newRow("empty list notes nothing") << "point_without_deleted" << QString() << "12" << false;
    }

    void notesNumbersOfLinks()
    {
        QFETCH(QString, mode);
        QFETCH(QString, newest);
        QFETCH(QString, pushed);
        QFETCH(bool, noted);

        setMode(mode);
        const QString stored = newest.isEmpty() ? issuedList("point", {}) : issuedList("point", {{"mine", newest}});
        ENVRepo::insertENV(kIssuedKey, stored);
        Order order;
        order.setUuid(QStringLiteral("theirs"));
        order.setShiftUuid(QStringLiteral("s1"));
        order.setNumber(pushed);
        service->onOrdersNumbered({order});
        service->waitForNotes();
        const QJsonArray issued =
            QJsonDocument::fromJson(ENVRepo::selectENV(kIssuedKey).toUtf8()).object().value("issued").toArray();
        QCOMPARE(!issued.isEmpty() && issued.last().toObject().value("order_uuid").toString() == "theirs", noted);
        if (noted && mode.startsWith("point"))
            QCOMPARE(service->orderNumber(QStringLiteral("next"), QStringLiteral("s1")), nextOrderNumber(pushed, false));
    }

    void notingNeverWaitsForABusyDatabase()
    {
        setMode(QStringLiteral("point_without_deleted"));
        ENVRepo::insertENV(kIssuedKey, issuedList("point", {{"mine", "10"}}));
        const QString before = ENVRepo::selectENV(kIssuedKey);
        Order order;
        order.setUuid(QStringLiteral("theirs"));
        order.setShiftUuid(QStringLiteral("s1"));
        order.setNumber(QStringLiteral("12"));
        {
            // Another writer holds the database: the caller (the screen's thread) is back at once all the same.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("busy-writer"));
            other.setDatabaseName(QSqlDatabase::database().databaseName());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));
            service->onOrdersNumbered({order});
            QCOMPARE(ENVRepo::selectENV(kIssuedKey), before);
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            service->waitForNotes();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("busy-writer"));
        const QJsonArray issued =
            QJsonDocument::fromJson(ENVRepo::selectENV(kIssuedKey).toUtf8()).object().value("issued").toArray();
        QCOMPARE(issued.last().toObject().value("order_uuid").toString(), QStringLiteral("theirs"));
    }

    void roles_data()
    {
        QTest::addColumn<bool>("supportMode");
        QTest::addColumn<QString>("app");
        QTest::addColumn<int>("waiterUser");
        QTest::addColumn<int>("terminalUser");
        QTest::addColumn<bool>("master");
        QTest::addColumn<int>("role");

        QTest::newRow("support mode turns sync off") << true << "wt" << 7 << 3 << true << 0;
        QTest::newRow("waiter without user") << false << "wt" << 0 << 3 << true << 0;
        QTest::newRow("waiter with user links") << false << "wt" << 7 << -1 << true << 2;
        QTest::newRow("main desk is the hub") << false << "tr" << 0 << 3 << true << 1;
        QTest::newRow("second desk links") << false << "tr" << 0 << 3 << false << 2;
        QTest::newRow("desk without user") << false << "tr" << 0 << -1 << true << 0;
        QTest::newRow("other application links") << false << "" << 0 << 3 << true << 2;
        QTest::newRow("case matters") << false << "WT" << 7 << 3 << true << 2;
    }

    void roles()
    {
        QFETCH(bool, supportMode);
        QFETCH(QString, app);
        QFETCH(int, waiterUser);
        QFETCH(int, terminalUser);
        QFETCH(bool, master);
        QFETCH(int, role);

        const QVariant previous = qApp->property("SHORT_APP_NAME");
        qApp->setProperty("SHORT_APP_NAME", app);
        AppEnv appEnv;
        qApp->setProperty("SHORT_APP_NAME", previous);
        appEnv.supportMode.set(supportMode);
        WaiterConfig waiter;
        waiter.user_id = waiterUser;
        appEnv.waiterConfig.set(waiter);
        TermianlConfig terminal;
        terminal.user_id = terminalUser;
        terminal.is_master = master;
        appEnv.terminalConfig.set(terminal);
        QCOMPARE(int(LocalSync::localSyncRole(&appEnv)), role);
    }
};

QTEST_MAIN(TestOrderNumbers)
#include "tst_ordernumbers.moc"

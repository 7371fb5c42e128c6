#include "orderfixture.h"

#include "appcore/appservices.h"
#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/mathcorecontext.h"
#include "logic/mathcoreservice.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/icodecheckservice.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {

class CodeCheck : public ICodeCheckService
{
public:
    using ICodeCheckService::ICodeCheckService;
    void run() override {}
    void stop() override {}
};

// The money service's view of the point: plain prices, no promotions, no service fee.
class PlainPointContext : public MathCoreContext
{
public:
    Menu menuById(int) const override { return {}; }
    Discount discountById(int) const override { return {}; }
    RecipeChange recipeChangeById(int) const override { return {}; }
    RecipeChangeTo recipeChangeToById(int) const override { return {}; }
    PointConfig pointConfig() const override { return {}; }
    Order selectedOrder() const override { return {}; }
    Client client(const QString &) const override { return {}; }
    Discount discount(int) const override { return {}; }
    QSet<QString> coveredPositions(int, const MenuApplicability::Slot &, const QList<ReceiptItem> &) const override
    {
        return {};
    }
    DiscountStep discountStepByAmount(int, int) const override { return {}; }
    Recipe recipe(int) const override { return {}; }
    QList<ReceiptItem> promoItems(const QString &) const override { return {}; }
    QMap<int, double> nPlusOneRemainByClient(const QString &) const override { return {}; }
    NPlusOneToClient nPlusOneByDiscountAndClient(int, const QString &) const override { return {}; }
    NPlusOneTriggers menusPromo() const override { return {}; }
    QMap<int, Discount> discountsPromo() const override { return {}; }
};

QStringList texts(const QList<QJSValue> &answer)
{
    QStringList out;
    for (const QJSValue &value : answer)
        out << (value.isBool() ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false")) : value.toString());
    return out;
}

const QStringList kAdded{QStringLiteral("false")};

} // namespace

class TestItemFlows : public QObject
{
    Q_OBJECT

private:
    QString u(const char *base) const { return m_fx->uuid(QString::fromLatin1(base)); }

    QStringList run(const QString &key, const QJsonObject &args)
    {
        std::unique_ptr<IFlow> flow(FlowFactory::create(key, m_env.get(), m_services, args));
        QFuture<QList<QJSValue>> answer = flow->run();
        QDeadlineTimer deadline(10000);
        while (!answer.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!answer.isFinished())
            return {QStringLiteral("<no answer>")};
        QCoreApplication::processEvents();
        return texts(answer.result());
    }

    QVariant value(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database());
        if (!query.exec(sql) || !query.first())
            return QVariant(QStringLiteral("<%1>").arg(query.lastError().text()));
        return query.value(0);
    }

    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
    }

    // "table" of every journal row, in journal order.
    QStringList journal()
    {
        QStringList rows;
        QSqlQuery query(QSqlDatabase::database());
        query.exec(QStringLiteral("SELECT name FROM sync ORDER BY id"));
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }

    // "menu_id:quantity:price:total:discount_receipt" of the live items of the order, oldest first.
    QStringList items(const QString &orderUuid)
    {
        QStringList rows;
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(QStringLiteral("SELECT ri.menu_id, ri.quantity, ri.price, ri.total, ri.discount_receipt FROM receipt_item ri"
                                     " JOIN receipt r ON r.uuid = ri.receipt_uuid WHERE r.order_uuid = ?"
                                     " AND ri.deleted_at IS NULL ORDER BY ri.created_at, ri.id"));
        query.addBindValue(orderUuid);
        query.exec();
        while (query.next())
            rows << QStringLiteral("%1:%2:%3:%4:%5")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toDouble())
                        .arg(query.value(2).toInt())
                        .arg(query.value(3).toInt())
                        .arg(query.value(4).toInt());
        return rows;
    }

    void useOrder(const char *base)
    {
        Order order;
        order.setUuid(u(base));
        order.setShiftUuid(u("g2"));
        order.setIsPaid(QByteArray(base) == "o2");
        m_env->order.set(order);
    }

    // A fresh open order of the open shift, made the current one.
    void openOrder(const char *base)
    {
        QVERIFY(m_fx->addOrder(u(base), {{"shift_uuid", u("g2")}, {"number", "30"}, {"created_by", 1},
                                         {"created_at", TestSupport::OrderFixture::at("18:00")}}));
        Order order;
        order.setUuid(u(base));
        order.setShiftUuid(u("g2"));
        order.setNumber(QStringLiteral("30"));
        m_env->order.set(order);
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<TestSupport::OrderFixture>();
        QVERIFY(m_fx->isValid());
        exec(QStringLiteral("DELETE FROM sync"));
        exec(QStringLiteral("UPDATE menu SET price = 33333, legal_entity_uuid = 'le1', taxation = 'osn' WHERE id = 10"));
        exec(QStringLiteral("UPDATE menu SET price = 10000, is_stopped = 1 WHERE id = 14"));
        m_env = std::make_unique<AppEnv>();
        m_logic = std::make_unique<LogicService>(m_env.get());
        m_codeCheck = std::make_unique<CodeCheck>(m_env.get());
        m_rules = std::make_unique<BusinessAccessService>(m_env.get(), m_logic.get(), m_codeCheck.get());
        m_math = std::make_unique<MathCoreService>(&m_mathContext);
        m_services = AppServices();
        m_services.logicService = m_logic.get();
        m_services.businessAccessService = m_rules.get();
        m_services.mathCoreService = m_math.get();
        m_services.codeCheckService = m_codeCheck.get();

        Shift general;
        general.setUuid(u("g2"));
        general.setType(QStringLiteral("general"));
        general.setCreatedAt(QDateTime::fromString(TestSupport::OrderFixture::at("08:00"), Qt::ISODateWithMs));
        m_env->generalShift.set(general);
        User user;
        user.id = 1;
        m_env->user.set(user);
    }

    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone();
        m_math.reset();
        m_rules.reset();
        m_codeCheck.reset();
        m_logic.reset();
        m_env.reset();
        m_fx.reset();
    }

    void addItemToNewOrder()
    {
        openOrder("oa");
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 2}}), kAdded);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || type || legal_entity_uuid || taxation || shift_uuid FROM receipt"
                                      " WHERE order_uuid = '%1'").arg(u("oa"))).toString(),
                 QStringLiteral("1fullle1osn") + u("g2"));
        QCOMPARE(items(u("oa")), QStringList{"10:2:33333:66666:0"});
        QCOMPARE(journal(), (QStringList{"receipt", "receipt_item"}));

        // The same position again is a second line on the same receipt.
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), kAdded);
        QCOMPARE(items(u("oa")), (QStringList{"10:2:33333:66666:0", "10:1:33333:33333:0"}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1'").arg(u("oa"))).toInt(), 1);
        QCOMPARE(journal(), (QStringList{"receipt", "receipt_item", "receipt_item"}));
        QCOMPARE(value(QStringLiteral("SELECT status FROM receipt_item WHERE menu_id = 10 AND quantity = 1"
                                      " AND receipt_uuid IN (SELECT uuid FROM receipt WHERE order_uuid = '%1')").arg(u("oa"))).toString(),
                 QStringLiteral("pending"));
    }

    void addItemSharesReceiptDiscount()
    {
        // The open order o1 holds a receipt of le1/osn; a 10 % receipt discount is spread over the new line too.
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        Order order;
        order.setUuid(u("o1"));
        order.setShiftUuid(u("g2"));
        m_env->order.set(order);
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), kAdded);
        QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_receipt || '/' || receipt_uuid FROM receipt_item"
                                      " WHERE menu_id = 10 AND menu_price = 33333")).toString(),
                 QStringLiteral("30000/3333/") + u("r1"));
    }

    void refusals_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("answer");
        const QString cannot = QStringLiteral("Невозможно изменить заказ");
        QTest::newRow("unknown position") << QJsonObject{{"id", 999}, {"qty", 1}} << QStringList{"Позиция меню не найдена", ""};
        QTest::newRow("no position, no code") << QJsonObject{{"qty", 1}}
                                              << QStringList{"Позиция меню не найдена и код маркировки пустой", ""};
        QTest::newRow("stop list") << QJsonObject{{"id", 14}, {"qty", 1}} << QStringList{"Позиция меню в стоп-листе", ""};
        QTest::newRow("no quantity") << QJsonObject{{"id", 10}} << QStringList{cannot, "Неверное количество"};
        QTest::newRow("negative quantity") << QJsonObject{{"id", 10}, {"qty", -1}} << QStringList{cannot, "Неверное количество"};
        QTest::newRow("negative free price") << QJsonObject{{"id", 10}, {"qty", 1}, {"free_price", -500}}
                                             << QStringList{cannot, "Неверная цена"};
        QTest::newRow("negative modifier price")
            << QJsonObject{{"id", 10}, {"qty", 1}, {"mod_items", QJsonObject{{"modItems", QJsonArray{QJsonObject{{"price", -5}, {"qty", 1}}}}}}}
            << QStringList{cannot, "Неверная цена"};
        QTest::newRow("draught without keg") << QJsonObject{{"id", 15}, {"qty", 0.5}} << QStringList{"Не указана кега", ""};
        QTest::newRow("keg not on a tap") << QJsonObject{{"id", 15}, {"qty", 0.5}, {"keg_uuid", "kx"}}
                                          << QStringList{"Кег привязанная к крану не найдена", ""};
        QTest::newRow("keg runs dry") << QJsonObject{{"id", 15}, {"qty", 0.6}, {"keg_uuid", "kt"}}
                                      << QStringList{"Объем больше, чем осталось в кеге", ""};
        QTest::newRow("keg past its date") << QJsonObject{{"id", 15}, {"qty", 0.5}, {"keg_uuid", "kold"}}
                                           << QStringList{"Истек срок годности", ""};
    }

    void refusals()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, answer);
        addDraught();
        openOrder("oa");
        QCOMPARE(run(QStringLiteral("create_receipt_item"), args), answer);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE order_uuid = '%1'").arg(u("oa"))).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = 'kt'")).toDouble(), 29.5);
        QCOMPARE(journal(), QStringList());
    }

    void paidOrderIsRefused()
    {
        Order order;
        order.setUuid(u("o2"));
        order.setIsPaid(true);
        m_env->order.set(order);
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toInt();
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}),
                 (QStringList{"Невозможно изменить заказ!", "Заказ оплачен"}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item")).toInt(), before);
    }

    void draughtPoursTheKeg()
    {
        addDraught();
        openOrder("oa");
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 15}, {"qty", 0.5}, {"keg_uuid", "kt"}}), kAdded);
        QCOMPARE(value(QStringLiteral("SELECT used_quantity FROM keg WHERE uuid = 'kt'")).toDouble(), 30.0);
        QCOMPARE(value(QStringLiteral("SELECT a.type || a.quantity || '/' || i.lmchz_status || '/' || i.rr_status FROM keg_action a"
                                      " JOIN receipt_item i ON i.uuid = a.receipt_item_uuid WHERE a.keg_uuid = 'kt'")).toString(),
                 QStringLiteral("sale0.5/cancel/ok"));
        QCOMPARE(items(u("oa")), QStringList{"15:0.5:40000:20000:0"});
        QCOMPARE(journal(), (QStringList{"receipt", "receipt_item", "keg", "keg_action"}));
    }

    void paidReceiptKeepsItsMoney()
    {
        // o1 also holds a paid advance of another legal entity with its line; a new line must not
        // re-spread the receipt discount over that paid line.
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        exec(QStringLiteral("UPDATE receipt SET is_paid = 1, type = 'advance', discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r11")));
        const QString paidLine = value(QStringLiteral("SELECT total || '/' || discount_receipt || '/' || updated_at"
                                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("i16"))).toString();
        Order order;
        order.setUuid(u("o1"));
        order.setShiftUuid(u("g2"));
        m_env->order.set(order);
        QCOMPARE(run(QStringLiteral("create_receipt_item"), {{"id", 10}, {"qty", 1}}), kAdded);
        QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_receipt || '/' || updated_at"
                                      " FROM receipt_item WHERE uuid = '%1'").arg(u("i16"))).toString(), paidLine);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sync WHERE entity_uuid = '%1'").arg(u("i16"))).toInt(), 0);
    }

    void freePrice()
    {
        exec(QStringLiteral("UPDATE menu SET is_free_price = 1 WHERE id = 11"));
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("r1")));
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно применить цену");
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 0}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Свободная цена не может быть нулевой"}));
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", -100}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Неверная цена"}));
        // An item of another order is not this order's to price.
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 100}, {"uuids_array", QJsonArray{u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        QCOMPARE(journal(), QStringList());

        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 45001}, {"uuids_array", QJsonArray{u("i3")}}}),
                 QStringList());
        // 45001 less its 10 % share of the receipt discount, to the kopeck.
        QCOMPARE(value(QStringLiteral("SELECT menu_price || '/' || total || '/' || discount_receipt FROM receipt_item"
                                      " WHERE uuid = '%1'").arg(u("i3"))).toString(),
                 QStringLiteral("45001/40501/4500"));
        QVERIFY(journal().contains(QStringLiteral("receipt_item")));

        useOrder("o2");
        QCOMPARE(run(QStringLiteral("change_free_price_item"), {{"value", 100}, {"uuids_array", QJsonArray{u("i5")}}}),
                 (QStringList{"Невозможно изменить заказ!", "Заказ оплачен"}));
    }

    void comment()
    {
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно изменить заказ!");
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"), {{"comment", "без лука"}}),
                 (QStringList{"Не найдены позиции", ""}));
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"),
                     {{"comment", "без лука"}, {"uuids_array", QJsonArray{u("i3"), u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        QCOMPARE(journal(), QStringList());
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"),
                     {{"comment", "без лука"}, {"uuids_array", QJsonArray{u("i3"), u("i17")}}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE comment = 'без лука'")).toInt(), 2);
        QCOMPARE(journal(), (QStringList{"receipt_item", "receipt_item"}));
        QCOMPARE(run(QStringLiteral("change_receipt_item_comment"), {{"uuids_array", QJsonArray{u("i3")}}}), QStringList());
        QVERIFY(value(QStringLiteral("SELECT comment FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).isNull());
    }

    void upQuantity()
    {
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно изменить заказ");
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 3}}), (QStringList{"Нет позиций для увеличения", ""}));
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 3}, {"uuids_array", QJsonArray{u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 1e9}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Неверное количество"}));
        QCOMPARE(journal(), QStringList());

        // 2.9 wanted of a group of one: one more item, priced as the first.
        QCOMPARE(run(QStringLiteral("up_receipt_item_qty"), {{"qty", 2.9}, {"uuids_array", QJsonArray{u("i3")}}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || '/' || SUM(total) FROM receipt_item WHERE menu_id = 11"
                                      " AND receipt_uuid = '%1' AND deleted_at IS NULL").arg(u("r1"))).toString(),
                 QStringLiteral("2/100000"));
        QVERIFY(journal().contains(QStringLiteral("receipt_item")));
    }

    void downQuantity()
    {
        useOrder("o1");
        const QString cannot = QStringLiteral("Невозможно изменить заказ");
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"), {{"qty", 0}}), (QStringList{"Нет позиций для уменьшения", ""}));
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"), {{"qty", 0}, {"uuids_array", QJsonArray{u("i3"), u("i5")}}}),
                 (QStringList{cannot, "Позиция не найдена"}));
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"), {{"qty", -1}, {"uuids_array", QJsonArray{u("i3")}}}),
                 (QStringList{cannot, "Неверное количество"}));
        QCOMPARE(journal(), QStringList());

        // The last live line of a receipt goes, and the receipt with it.
        QCOMPARE(run(QStringLiteral("down_receipt_item_qty"),
                     {{"qty", 0}, {"reason_uuid", "w1"}, {"uuids_array", QJsonArray{u("i16")}}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT (deleted_at IS NOT NULL) || warehouse_writeoff_reason_uuid FROM receipt_item"
                                      " WHERE uuid = '%1'").arg(u("i16"))).toString(), QStringLiteral("1w1"));
        QCOMPARE(value(QStringLiteral("SELECT (deleted_at IS NOT NULL) || discount_amount FROM receipt WHERE uuid = '%1'")
                           .arg(u("r11"))).toString(), QStringLiteral("10"));
        QVERIFY(journal().contains(QStringLiteral("receipt")));
    }

    void kitchenStatus()
    {
        PointConfig config;
        config.is_group_receipt_item = false;
        m_env->pointConfig.set(config);
        exec(QStringLiteral("UPDATE receipt_item SET status = 'pending' WHERE uuid = '%1'").arg(u("i3")));
        const QJsonObject args{{"uuid", u("i3")}};
        QCOMPARE(run(QStringLiteral("receipt_item_status"), args), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT status FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).toString(),
                 QStringLiteral("preparing"));
        QCOMPARE(journal(), (QStringList{"receipt_item_status_at", "receipt_item"}));
        QCOMPARE(run(QStringLiteral("receipt_item_status"), args), QStringList());
        QCOMPARE(run(QStringLiteral("receipt_item_status"), args), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT i.status || '/' || (s.preparing_at IS NOT NULL) || (s.ready_at IS NOT NULL)"
                                      " FROM receipt_item i JOIN receipt_item_status_at s ON s.receipt_item_uuid = i.uuid"
                                      " WHERE i.uuid = '%1'").arg(u("i3"))).toString(),
                 QStringLiteral("ready/11"));
        QCOMPARE(journal().size(), 4);

        // A removed item stays removed.
        exec(QStringLiteral("UPDATE receipt_item SET status = 'pending', deleted_at = '2026-12-16T19:00:00.000Z'"
                            " WHERE uuid = '%1'").arg(u("i4")));
        QCOMPARE(run(QStringLiteral("receipt_item_status"), {{"uuid", u("i4")}}), QStringList{"Позиция не найдена"});
        QCOMPARE(value(QStringLiteral("SELECT status || deleted_at FROM receipt_item WHERE uuid = '%1'").arg(u("i4"))).toString(),
                 QStringLiteral("pending2026-12-16T19:00:00.000Z"));
    }

    void concurrentChangesOfOneItem()
    {
        PointConfig config;
        config.is_group_receipt_item = false;
        m_env->pointConfig.set(config);
        exec(QStringLiteral("UPDATE receipt_item SET status = 'pending' WHERE uuid = '%1'").arg(u("i3")));
        useOrder("o1");
        std::vector<std::unique_ptr<IFlow>> flows;
        QList<QFuture<QList<QJSValue>>> answers;
        for (int i = 0; i < 6; ++i) {
            flows.emplace_back(FlowFactory::create(QStringLiteral("change_free_price_item"), m_env.get(), m_services,
                                                   {{"value", 1000 * (i + 1)}, {"uuids_array", QJsonArray{u("i3")}}}));
            flows.emplace_back(FlowFactory::create(QStringLiteral("receipt_item_status"), m_env.get(), m_services,
                                                   {{"uuid", u("i3")}}));
        }
        for (auto &flow : flows)
            answers << flow->run();
        for (auto &answer : answers) {
            answer.waitForFinished();
            QVERIFY2(answer.result().isEmpty(), qPrintable(texts(answer.result()).join(u'|')));
        }
        // Whatever the order of the runs: the item went through both statuses once, its price is one
        // of the asked ones with its total to match, and every change has its journal row.
        const QString row = value(QStringLiteral("SELECT status || '/' || (menu_price = total) || '/' || (deleted_at IS NULL)"
                                                 " FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).toString();
        QCOMPARE(row, QStringLiteral("ready/1/1"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item_status_at WHERE receipt_item_uuid = '%1'"
                                      " AND preparing_at IS NOT NULL AND ready_at IS NOT NULL").arg(u("i3"))).toInt(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sync WHERE entity_uuid = '%1'").arg(u("i3"))).toInt(), 8);
        const QJsonObject last = QJsonDocument::fromJson(
            value(QStringLiteral("SELECT body FROM sync WHERE entity_uuid = '%1' AND body LIKE '%menu_price%'"
                                 " ORDER BY rowid DESC LIMIT 1").arg(u("i3"))).toString().toUtf8()).object();
        QCOMPARE(last.value("menu_price").toInt(),
                 value(QStringLiteral("SELECT menu_price FROM receipt_item WHERE uuid = '%1'").arg(u("i3"))).toInt());
    }

private:
    // A draught position 15 and its kegs: "kt" on a tap with half a litre left, "kx" off any tap,
    // "kold" past its shelf life.
    void addDraught()
    {
        QVERIFY(m_fx->insert("nomenclature", {{"id", 102}, {"uuid", "n102"}, {"sale_specification", "keg_alcohol"},
                                             {"created_at", TestSupport::OrderFixture::at("00:00")},
                                             {"updated_at", TestSupport::OrderFixture::at("00:00")}}));
        exec(QStringLiteral("INSERT INTO menu (id, uuid, name, nomenclature_id, price, is_bulk, is_active, is_free_price,"
                            " sort_position, legal_entity_uuid, taxation, created_at, updated_at)"
                            " SELECT 15, 'm15', 'Пиво', 102, 40000, 1, 1, 0, 0, 'le1', 'osn', created_at, updated_at FROM menu WHERE id = 10"));
        const QString future = QStringLiteral("2099-01-01T00:00:00.000Z");
        QVERIFY(m_fx->insert("keg", {{"uuid", "kt"}, {"menu_id", 15}, {"quantity", 30.0}, {"used_quantity", 29.5},
                                     {"tap_id", "t1"}, {"rr_status", "ok"}, {"expired_at", future}, {"rotted_at", future}}));
        QVERIFY(m_fx->insert("keg", {{"uuid", "kx"}, {"menu_id", 15}, {"quantity", 30.0}, {"expired_at", future},
                                     {"rotted_at", future}}));
        QVERIFY(m_fx->insert("keg", {{"uuid", "kold"}, {"menu_id", 15}, {"quantity", 30.0}, {"tap_id", "t2"},
                                     {"rotted_at", future}}));
    }

    std::unique_ptr<TestSupport::OrderFixture> m_fx;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogicService> m_logic;
    std::unique_ptr<CodeCheck> m_codeCheck;
    std::unique_ptr<BusinessAccessService> m_rules;
    PlainPointContext m_mathContext;
    std::unique_ptr<MathCoreService> m_math;
    AppServices m_services;
};

QTEST_GUILESS_MAIN(TestItemFlows)
#include "tst_itemflows.moc"

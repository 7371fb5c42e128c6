#include "discountflowfixture.h"
#include "flowtestlog.h"

#include "flows/flowcommandsfactory.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using TestSupport::DiscountFlowFixture;
using TestSupport::OrderFixture;

// n+1 promotions over order "op" (receipt "rq") and client "cp": promotion 30 gives one line of
// menu 14 free for every 2 units of menu 10, promotion 31 the same for every 3.
//
// Lines are written as tokens, one per line l0, l1, ...: "T" a line of menu 10, "-" a plain line of
// menu 14, "R" a line of menu 14 rewarded by the promotion under test, "R<id>" one rewarded by
// promotion <id>, "L<i>" a line of menu 10 linked to the reward l<i>.
class TestPromotionFlows : public QObject
{
    Q_OBJECT

private:
    QString u(const QString &base) const { return m_fx->db().uuid(base); }
    QStringList run(const QString &key, const QJsonObject &args) { return m_fx->bench().run(key, args); }
    QVariant value(const QString &sql) const { return m_fx->bench().value(sql); }
    void exec(const QString &sql) { QVERIFY2(m_fx->bench().exec(sql), qPrintable(sql)); }

    void addPromotion(int id, int n)
    {
        QVERIFY(m_fx->db().insert("discount", {{"id", id}, {"uuid", QStringLiteral("d%1").arg(id)}, {"type", "n_plus_one"},
                                               {"name", "Акция"}, {"calc_type", "percent"}, {"percent", 10000},
                                               {"n_plus_one_quantity", n}, {"is_active", 1},
                                               {"created_at", OrderFixture::at("08:00")}}));
        const auto rule = [&](const char *ownerType, const char *menu) {
            QVERIFY(m_fx->db().insert("menu_group_rule", {{"uuid", QStringLiteral("rule-%1-%2").arg(id).arg(ownerType)},
                                                          {"owner_type", ownerType}, {"owner_uuid", QStringLiteral("d%1").arg(id)},
                                                          {"menu_uuid", menu}, {"is_include", 1}}));
        };
        rule("discount", "m10");
        rule("n_plus_one_reward", "m14");
    }
    void setStock(int promotion, double remain)
    {
        QVERIFY(m_fx->db().insert("n_plus_one_to_client", {{"uuid", QStringLiteral("stock%1").arg(promotion)},
                                                           {"client_uuid", u("cp")},
                                                           {"discount_uuid", QStringLiteral("d%1").arg(promotion)},
                                                           {"total_quantity", 5}, {"remain_quantity", remain},
                                                           {"created_at", OrderFixture::at("08:00")}}));
    }
    void addLines(const QString &tokens, int promotion, const QString &receiptUuid = QString())
    {
        const QStringList list = tokens.split(',');
        for (int i = 0; i < list.size(); ++i) {
            const QString &token = list[i];
            const bool trigger = token.startsWith('T') || token.startsWith('L');
            QVariantMap values{{"menu_id", trigger ? 10 : 14}, {"menu_price", 5000}, {"price", 5000}, {"quantity", 1},
                               {"total", 5000}, {"created_at", OrderFixture::at(QStringLiteral("14:%1").arg(10 + i))}};
            if (token == "R") {
                values.insert({{"discount_id", promotion}, {"discount_uuid", QStringLiteral("d%1").arg(promotion)},
                               {"discount_amount", 5000}, {"total", 100}, {"price", 100}});
            }
            if (token.startsWith('L'))
                values.insert("discount_parent_receipt_item_uuid", u("l" + token.mid(1)));
            QVERIFY(m_fx->db().addItem(u("l" + QString::number(i)), receiptUuid.isEmpty() ? u("rq") : receiptUuid, values));
        }
    }
    QString lines(int count, int promotion) const
    {
        QStringList tokens;
        for (int i = 0; i < count; ++i) {
            const QString uuid = u("l" + QString::number(i));
            const int menu = value(QStringLiteral("SELECT menu_id FROM receipt_item WHERE uuid = '%1'").arg(uuid)).toInt();
            const int discount = value(QStringLiteral("SELECT IFNULL(discount_id, 0) FROM receipt_item WHERE uuid = '%1'").arg(uuid)).toInt();
            const QString parent = value(QStringLiteral("SELECT IFNULL(discount_parent_receipt_item_uuid, '') FROM receipt_item "
                                                        "WHERE uuid = '%1'").arg(uuid)).toString();
            if (discount == promotion)
                tokens << "R";
            else if (discount != 0)
                tokens << "R" + QString::number(discount);
            else if (!parent.isEmpty())
                tokens << "L" + parent.mid(u("l").size());
            else
                tokens << (menu == 10 ? "T" : "-");
        }
        return tokens.join(',');
    }
    void useOrder(bool withClient)
    {
        exec(QStringLiteral("UPDATE `order` SET client_uuid = %1 WHERE uuid = '%2'")
                 .arg(withClient ? "'" + u("cp") + "'" : QStringLiteral("NULL"), u("op")));
        Order current;
        current.setUuid(u("op"));
        current.setShiftUuid(u("g2"));
        current.setClientUuid(withClient ? u("cp") : QString());
        m_fx->env()->order.set(current);
    }

    // Runs one step of a command by key to its answer.
    QStringList runCommand(const QString &key, const QJsonObject &args, const QString &entityUuid, bool up)
    {
        std::unique_ptr<IFlowCommand> command(FlowCommandsFactory::create(key, m_fx->env(), m_fx->bench().services(), args,
                                                                          QStringLiteral("payment"), entityUuid));
        command->initializeRecord();
        QFuture<QList<QJSValue>> answer = up ? command->up() : command->down();
        QDeadlineTimer deadline(10000);
        while (!answer.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThreadPool::globalInstance()->waitForDone();
        return answer.isFinished() ? TestSupport::FlowBench::texts(answer.result()) : QStringList{"<no answer>"};
    }
    QString counters() const
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(uuid || ':' || total_quantity || '/' || remain_quantity) "
                                    "FROM n_plus_one_to_client WHERE client_uuid = '%1' AND discount_uuid = 'd30'").arg(u("cp"))).toString();
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<DiscountFlowFixture>();
        QVERIFY(m_fx->isValid());
        const OrderFixture &db = m_fx->db();
        exec(QStringLiteral("UPDATE menu SET max_discount_percent = 100"));
        QVERIFY(db.addOrder(u("op"), {{"shift_uuid", u("g2")}, {"number", "40"}, {"created_by", 1},
                                      {"created_at", OrderFixture::at("14:00")}}));
        QVERIFY(db.addReceipt(u("rq"), u("op"), {{"shift_uuid", u("g2")}, {"created_at", OrderFixture::at("14:00")}}));
        QVERIFY(db.insert("client", {{"id", 8}, {"uuid", u("cp")}, {"is_active", 1}, {"created_at", OrderFixture::at("08:00")}}));
        addPromotion(30, 2);
        addPromotion(31, 3);
        QVERIFY(m_fx->reloadDiscounts());
        exec(QStringLiteral("DELETE FROM sync"));
    }

    void cleanup() { m_fx.reset(); }

    void apply_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<bool>("client");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("rival");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("stock pays for one reward of two") << 2.0 << true << true << false << "-,-" << "R,-";
        QTest::newRow("order's triggers, linked in order") << 0.0 << true << true << false << "T,T,T,-" << "L3,L3,T,R";
        QTest::newRow("stock and a trigger together") << 1.0 << true << true << false << "-,T,T" << "R,L0,T";
        QTest::newRow("too few triggers") << 0.0 << true << true << false << "T,-" << "T,-";
        QTest::newRow("no client") << 2.0 << false << true << false << "-,-" << "-,-";
        QTest::newRow("inactive promotion") << 2.0 << true << false << false << "-,-" << "-,-";
        QTest::newRow("triggers pay for one of two rewards") << 0.0 << true << true << false << "T,T,-,-" << "L2,L2,R,-";
        // Both promotions are met by three triggers and give the same amount: the one the reward
        // list names last is tried first and keeps the tie.
        QTest::newRow("equal rewards, the later promotion wins") << 0.0 << true << true << true << "T,T,T,-" << "L3,L3,L3,R31";
        QTest::newRow("only the promotion needing fewer triggers is met") << 0.0 << true << true << true << "T,T,-" << "L2,L2,R";
    }
    void apply()
    {
        QFETCH(double, stock);
        QFETCH(bool, client);
        QFETCH(bool, active);
        QFETCH(bool, rival);
        QFETCH(QString, before);
        setStock(30, stock);
        if (!active)
            exec(QStringLiteral("UPDATE discount SET is_active = 0 WHERE id = 30"));
        // Promotion 31 rewards the same lines for three triggers; most rows leave it out.
        if (!rival)
            exec(QStringLiteral("UPDATE discount SET is_active = 0 WHERE id = 31"));
        addLines(before, 30);
        useOrder(client);
        QSignalSpy announced(m_fx->env(), &AppEnv::tablesChanged);
        const QStringList tables{"receipt_item", "receipt", "receipt_item_recipe_change", "order"};
        const QMap<QString, QString> stored = m_fx->bench().storedRows(tables);

        QCOMPARE(run("apply_client_promotion_flow", {}), QStringList());
        QTEST(lines(before.count(',') + 1, 30), "after");
        // Exactly the rows whose stored form changed are written and journalled, each once.
        QStringList journalled = m_fx->bench().journal();
        journalled.sort();
        QCOMPARE(journalled, TestSupport::FlowBench::changedRows(stored, m_fx->bench().storedRows(tables)));
        QCOMPARE(value(QStringLiteral("SELECT remain_quantity FROM n_plus_one_to_client WHERE uuid = 'stock30'")).toDouble(), stock);
        QVERIFY(!m_fx->bench().journalTables().contains("n_plus_one_to_client"));
        QFETCH(QString, after);
        const bool granted = after != before;
        QCOMPARE(announced.count(), granted ? 1 : 0);
        if (granted) {
            // The reward is discounted whole and costs the 1.00 a free promotion line keeps.
            const int promotion = after.contains("R31") ? 31 : 30;
            QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(total || '/' || discount_amount || '/' || discount_uuid) "
                                          "FROM receipt_item WHERE discount_id IN (30, 31)")).toString(),
                     QStringLiteral("100/5000/d%1").arg(promotion));
            const QJsonObject body = m_fx->bench().journalBody(
                value(QStringLiteral("SELECT uuid FROM receipt_item WHERE discount_id = %1").arg(promotion)).toString());
            QCOMPARE(body.value("discount_id").toInt(), promotion);
            QVERIFY(!body.contains("menu_id"));
        } else {
            QCOMPARE(m_fx->bench().journal(), QStringList());
        }
    }

    // Rewards go only to lines of the unpaid "full" receipts, while the receipt discount the order
    // carries is spread again over every unpaid sale receipt: a paid receipt's lines stay as stored
    // and unjournalled, an advance's lines take their share but no reward, and exactly the rows whose
    // stored form changed are written and journalled, each once.
    void applyBesidePaidAndAdvanceReceipts()
    {
        const OrderFixture &db = m_fx->db();
        setStock(30, 4);
        exec(QStringLiteral("UPDATE discount SET is_active = 0 WHERE id = 31"));
        exec(QStringLiteral("UPDATE receipt SET discount_base_percent = 1000 WHERE uuid = '%1'").arg(u("rq")));
        addLines("-,T", 30);
        QVERIFY(db.addReceipt(u("rp"), u("op"), {{"shift_uuid", u("g2")}, {"is_paid", 1}, {"created_at", OrderFixture::at("14:00")}}));
        QVERIFY(db.addReceipt(u("ra"), u("op"), {{"type", "advance"}, {"created_at", OrderFixture::at("14:00")}}));
        const QVariantMap plain{{"menu_id", 14}, {"menu_price", 5000}, {"price", 5000}, {"quantity", 1}, {"total", 5000},
                                {"created_at", OrderFixture::at("14:30")}};
        QVERIFY(db.addItem(u("paid"), u("rp"), plain));
        QVERIFY(db.addItem(u("adv"), u("ra"), plain));
        useOrder(true);
        const QStringList tables{"receipt_item", "receipt", "receipt_item_recipe_change", "order"};
        const QMap<QString, QString> stored = m_fx->bench().storedRows(tables);

        QCOMPARE(run("apply_client_promotion_flow", {}), QStringList());
        QCOMPARE(lines(2, 30), QStringLiteral("R,T"));
        const auto money = [this](const QString &uuid) {
            return value(QStringLiteral("SELECT total || '/' || IFNULL(discount_amount, 0) || '/' || IFNULL(discount_receipt, 0) "
                                        "|| '/' || IFNULL(discount_id, 0) FROM receipt_item WHERE uuid = '%1'").arg(uuid)).toString();
        };
        QCOMPARE(QStringList({money(u("l0")), money(u("l1")), money(u("adv")), money(u("paid"))}).join(' '),
                 QStringLiteral("100/5000/0/30 4500/0/500/0 4500/0/500/0 5000/0/0/0"));
        const QMap<QString, QString> after = m_fx->bench().storedRows(tables);
        QCOMPARE(after.value("receipt_item:" + u("paid")), stored.value("receipt_item:" + u("paid")));
        QStringList journalled = m_fx->bench().journal();
        journalled.sort();
        QCOMPARE(journalled, TestSupport::FlowBench::changedRows(stored, after));
        QVERIFY(journalled.contains("receipt_item:" + u("adv")));
    }

    // A promotion line that already carries a larger item discount keeps it.
    void applyKeepsTheBetterDiscount()
    {
        setStock(30, 2);
        addLines("-", 30);
        exec(QStringLiteral("UPDATE discount SET percent = 1000 WHERE id = 30"));
        exec(QStringLiteral("UPDATE receipt_item SET discount_amount = 600, total = 4400 WHERE uuid = '%1'").arg(u("l0")));
        useOrder(true);
        QCOMPARE(run("apply_client_promotion_flow", {}), QStringList());
        QCOMPARE(lines(1, 30), QStringLiteral("-"));
        QCOMPARE(m_fx->bench().journal(), QStringList());
    }

    void exclude_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("removed");
        QTest::newRow("own triggers cover the reward") << "cp" << "R,L0,L0,L0" << "R,L0,L0,L0" << -1;
        QTest::newRow("own triggers fall short") << "cp" << "R,L0,L0" << "-,T,T" << 0;
        QTest::newRow("least linked reward goes first") << "cp" << "R,L0,L0,R,L3" << "R,L0,L0,-,T" << 3;
        QTest::newRow("no previous client") << "" << "R,L0,L0" << "R,L0,L0" << -1;
        QTest::newRow("previous client without stock") << "nobody" << "R,L0,L0" << "R,L0,L0" << -1;
    }
    void exclude()
    {
        QFETCH(QString, previous);
        QFETCH(QString, before);
        setStock(31, 0);
        addLines(before, 31);
        useOrder(false);
        QCOMPARE(run("exclude_client_promotion_flow", {{"previous_client_uuid", previous.isEmpty() ? QString() : u(previous)}}),
                 QStringList());
        QTEST(lines(before.count(',') + 1, 31), "after");
        QFETCH(int, removed);
        if (removed >= 0) {
            // The former reward is priced in full again.
            QCOMPARE(value(QStringLiteral("SELECT total || '/' || discount_amount || '/' || IFNULL(discount_uuid, '') "
                                          "FROM receipt_item WHERE uuid = '%1'").arg(u("l" + QString::number(removed)))).toString(),
                     QStringLiteral("5000/0/"));
        } else {
            QCOMPARE(m_fx->bench().journal(), QStringList());
        }
    }

    // Both steps of both commands over the same lines leave the client's counters as they were.
    void commandsUpThenDown_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("afterUp");
        QTest::newRow("replenishment") << "PromotionReplenishmentCommand" << "stock30:8/4";
        QTest::newRow("return") << "ReturnPromotionCommand" << "stock30:2/2";
    }
    void commandsUpThenDown()
    {
        QFETCH(QString, key);
        setStock(30, 3);
        addLines("T,T,T,R", 30);
        useOrder(true);
        const QJsonObject args{{"receiptUuid", u("rq")}, {"clientUuid", u("cp")}};
        QCOMPARE(runCommand(key, args, u("rq"), true), QStringList());
        QTEST(counters(), "afterUp");
        QCOMPARE(runCommand(key, args, u("rq"), false), QStringList());
        QCOMPARE(counters(), QStringLiteral("stock30:5/3"));
        QCOMPARE(value(QStringLiteral("SELECT is_finished FROM flow_commands_hash WHERE command_name = '%1'").arg(key)).toInt(), 1);
    }

    // The order's open lines count when no receipt is named; a client without a counter gets one.
    void replenishmentOfTheOrder()
    {
        addLines("T,T,T,R", 30);
        useOrder(true);
        QCOMPARE(runCommand("PromotionReplenishmentCommand", {{"clientUuid", u("cp")}}, QString(), true), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT total_quantity || '/' || remain_quantity FROM n_plus_one_to_client "
                                      "WHERE client_uuid = '%1' AND discount_uuid = 'd30'").arg(u("cp"))).toString(),
                 QStringLiteral("3/1"));
        const int rows = value(QStringLiteral("SELECT COUNT(*) FROM n_plus_one_to_client")).toInt();
        QCOMPARE(runCommand("PromotionReplenishmentCommand", {{"clientUuid", "nobody"}}, QString(), true), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM n_plus_one_to_client")).toInt(), rows);
    }

    // A counter write that fails keeps the step unfinished, with the failure's texts.
    void failedCounterWrite()
    {
        setStock(30, 3);
        addLines("T,T,T,R", 30);
        useOrder(true);
        exec(QStringLiteral("CREATE TRIGGER broken_counters BEFORE INSERT ON n_plus_one_to_client "
                            "BEGIN SELECT RAISE(ABORT, 'counters unavailable'); END"));
        TestSupport::FlowTestLog log;
        const QStringList answer = runCommand("PromotionReplenishmentCommand",
                                              {{"receiptUuid", u("rq")}, {"clientUuid", u("cp")}}, u("rq"), true);
        QCOMPARE(answer.size(), 2);
        QVERIFY2(answer.join(' ').contains("counters unavailable"), qPrintable(answer.join(' ')));
        QCOMPARE(value("SELECT is_finished FROM flow_commands_hash WHERE command_name = 'PromotionReplenishmentCommand'").toInt(), 0);
        QCOMPARE(value("SELECT error_message FROM flow_commands_hash WHERE command_name = 'PromotionReplenishmentCommand'").toString(),
                 answer.first());
        QCOMPARE(log.records("[FLOW_CMD][PROMOTIONREPLENISHMENT] op=up status=error msg=").size(), 1);
        QCOMPARE(counters(), QStringLiteral("stock30:5/3"));
    }

private:
    std::unique_ptr<DiscountFlowFixture> m_fx;
};

QTEST_MAIN(TestPromotionFlows)
#include "tst_promotionflows.moc"

#include "actionharness.h"
#include "actions/actionfactory.h"
#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/orderlogic.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/useraccessservice.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using TestSupport::RecordingCore;
using TestSupport::StatusDialogStandIn;

namespace {

constexpr int kEditOrderRight = 9;

// The waiter at the cause dialog and the status dialog: notes each question and answers the next
// in turn, later, as a view does: a reason uuid, "accept", "reject", or "-" to leave it open.
class Waiter : public QObject
{
public:
    Waiter(MenuPage *page, QStringList answers) : m_answers(std::move(answers))
    {
        StatusDialogBinding *status = page->statusDialogBinding();
        CauseDialogBinding *cause = page->causeDialogBinding();
        connect(status, &IDialogBinding::openRequested, this, [this, status]() {
            asked << QStringLiteral("status: ") + status->text();
            answer([status](const QString &how) {
                if (how == QLatin1String("accept"))
                    emit status->accepted();
                else if (how == QLatin1String("reject"))
                    emit status->rejected();
            });
        });
        connect(cause, &IDialogBinding::openRequested, this, [this, cause]() {
            asked << QStringLiteral("cause");
            answer([cause](const QString &how) {
                if (how == QLatin1String("reject"))
                    emit cause->rejected();
                else if (how != QLatin1String("-"))
                    emit cause->causeClicked(how);
            });
        });
    }

    QStringList asked;

private:
    void answer(const std::function<void(const QString &)> &give)
    {
        const QString how = m_answers.isEmpty() ? QStringLiteral("-") : m_answers.takeFirst();
        QMetaObject::invokeMethod(this, [give, how]() { give(how); }, Qt::QueuedConnection);
    }

    QStringList m_answers;
};

QString rights(QList<QPair<int, QChar>> grants = {})
{
    QString access(40, QLatin1Char('a'));
    for (const auto &[right, grant] : grants)
        access[right] = grant;
    return access;
}

QJsonArray uuidArray(const QStringList &uuids)
{
    QJsonArray out;
    for (const QString &uuid : uuids)
        out.append(uuid);
    return out;
}

} // namespace

// The item actions over the open order o1 of the point database, with the real item flows. Its
// live items, oldest first: i1 (one, in work), i2 (two, not in work), i3, i17 (one each) on r1, i16
// on r11.
class TestItemActions : public QObject
{
    Q_OBJECT

private:
    QString u(const char *base) const { return m_bench->uuid(base); }
    QVariant value(const QString &sql) const { return m_bench->value(sql); }
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }

    void selectOrder(const QString &uuid)
    {
        m_bench->env()->order.set(m_bench->logic()->orderLogic(uuid).order().result());
        QCoreApplication::processEvents();
    }

    void setRights(const QString &access)
    {
        User user;
        user.id = 1;
        user.access = access;
        m_bench->env()->user.set(User());
        m_bench->env()->user.set(user);
    }

    double quantityOf(const char *item) const
    {
        return value(QStringLiteral("SELECT CASE WHEN deleted_at IS NULL THEN quantity ELSE -1 END FROM receipt_item"
                                    " WHERE uuid = '%1'").arg(u(item))).toDouble();
    }

    bool run(const QString &name, const QJsonObject &args = {})
    {
        std::unique_ptr<IAction> action(ActionFactory::create(name, args, m_core.get(), m_bench->env(), m_pages,
                                                              m_services, &m_root));
        m_done = action->run();
        QDeadlineTimer deadline(20000);
        while (!m_done.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return m_done.isFinished();
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_math);
        QVERIFY(m_bench->isValid());
        AppEnv *env = m_bench->env();
        m_access = std::make_unique<UserAccessService>(env);
        m_core = std::make_unique<RecordingCore>(env, &m_bench->services());
        m_services.businessAccessService = static_cast<BusinessAccessService *>(m_bench->services().businessAccessService);
        m_services.userAccessService = m_access.get();
        m_services.mathCoreService = static_cast<MathCoreService *>(m_bench->services().mathCoreService);
        m_services.logicService = m_bench->logic();
        m_menuPage = std::make_unique<MenuPage>(nullptr, env, m_services, nullptr);
        m_pages.menuPage = m_menuPage.get();
        m_dialog = new StatusDialogStandIn(&m_root);
        setRights(rights());
        selectOrder(u("o1"));
    }

    void cleanup()
    {
        delete m_dialog;
        m_menuPage.reset();
        m_core.reset();
        m_access.reset();
        m_bench.reset();
    }

    // Removing a line: a reason is asked for when items in work would go, weighed by quantity.
    void removeLine_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QList<QStringList>>("shown");

        QTest::newRow("nothing in work: at once") << QStringList{"i2"} << false << QStringList() << QStringList()
                                                  << "down_receipt_item_qty" << "" << QList<QStringList>();
        // The two out of work on i2 would cover a count of two rows; i1 in work still needs a reason.
        QTest::newRow("an item in work behind a larger one")
            << QStringList{"i1", "i2"} << false << QStringList{"wr9"} << QStringList{"cause"} << "down_receipt_item_qty"
            << "wr9" << QList<QStringList>();
        QTest::newRow("reason dismissed") << QStringList{"i1", "i2"} << false << QStringList{"reject"}
                                          << QStringList{"cause"} << "" << "" << QList<QStringList>();
        QTest::newRow("no rows: a reason") << QStringList() << false << QStringList{"reject"} << QStringList{"cause"}
                                           << "" << "" << QList<QStringList>();
        QTest::newRow("bulk in work") << QStringList{"i1"} << true << QStringList{"wr9"} << QStringList{"cause"}
                                      << "change_receipt_item_bulk_qty" << "wr9" << QList<QStringList>();
        QTest::newRow("bulk out of work") << QStringList{"i2"} << true << QStringList() << QStringList()
                                          << "change_receipt_item_bulk_qty" << "" << QList<QStringList>();
    }

    void removeLine()
    {
        QFETCH(QStringList, line);
        QFETCH(bool, bulk);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, sent);
        QFETCH(QString, reason);
        QFETCH(QList<QStringList>, shown);
        if (bulk)
            m_core->answer("change_receipt_item_bulk_qty", {});
        Waiter waiter(m_menuPage.get(), answers);
        ReceiptItemInfoDialogBinding *info = m_menuPage->receiptItemInfoDialogBinding();
        QSignalSpy locks(info, &ReceiptItemInfoDialogBinding::enabledChanged);
        QStringList uuids;
        for (const QString &item : line)
            uuids << u(qPrintable(item));
        const QJsonObject args{{"uuid", uuids.value(0)}, {"uuids_array", uuidArray(uuids)}, {"qty", 0},
                               {"is_bulk", bulk}, {"cause", ""}};

        QVERIFY(run("down_receipt_item_clicked", args));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(waiter.asked, asked);
        QCOMPARE(m_core->names(), sent.isEmpty() ? QStringList() : QStringList{sent});
        if (!sent.isEmpty()) {
            QJsonObject expected = args;
            expected.remove("cause");
            expected.insert("reason_uuid", reason);
            QCOMPARE(m_core->args(sent), expected);
        }
        if (sent == QLatin1String("down_receipt_item_qty")) {
            for (const QString &item : line)
                QCOMPARE(quantityOf(qPrintable(item)), -1.0);
        }
        QTRY_COMPARE(m_dialog->shown, shown);
        QVERIFY(info->enabled());
        QCOMPARE(locks.size(), 2);
    }

    void removeLineRefused()
    {
        setRights(rights({{kEditOrderRight, 'd'}}));
        QVERIFY(run("down_receipt_item_clicked", {{"uuid", u("i2")}, {"uuids_array", uuidArray({u("i2")})}}));
        QVERIFY(m_core->names().isEmpty());
        QTRY_COMPARE(m_dialog->shown, (QList<QStringList>{{"Недостаточно прав", "", "error"}}));
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
        QCOMPARE(quantityOf("i2"), 2.0);
    }

    void changeQuantity_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("oldQty");
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<double>("after");

        QTest::newRow("up") << "i3" << 1.0 << 2.0 << false << QStringList() << QStringList() << "up_receipt_item_qty"
                            << QJsonObject{{"qty", 2}} << 2.0;
        QTest::newRow("equal counts as up") << "i3" << 1.0 << 1.0 << false << QStringList() << QStringList()
                                            << "up_receipt_item_qty" << QJsonObject{{"qty", 1}} << 1.0;
        QTest::newRow("down, covered by items out of work")
            << "i3" << 1.0 << 0.0 << false << QStringList() << QStringList() << "down_receipt_item_qty"
            << QJsonObject{{"qty", 0}} << 0.0;
        QTest::newRow("down, in work: a reason") << "i1" << 1.0 << 0.0 << false << QStringList{"wr9"}
                                                 << QStringList{"cause"} << "down_receipt_item_qty"
                                                 << QJsonObject{{"qty", 0}, {"reason_uuid", "wr9"}} << 3.0;
        QTest::newRow("down, reason dismissed") << "i1" << 1.0 << 0.0 << false << QStringList{"reject"}
                                                << QStringList{"cause"} << "" << QJsonObject() << 4.0;
        QTest::newRow("bulk up") << "i2" << 2.0 << 2.5 << true << QStringList() << QStringList()
                                 << "change_receipt_item_bulk_qty" << QJsonObject{{"qty", 2.5}, {"uuid", "i2"}} << 4.0;
        QTest::newRow("bulk down with a reason") << "i1" << 1.0 << 0.5 << true << QStringList{"wr9"}
                                                 << QStringList{"cause"} << "change_receipt_item_bulk_qty"
                                                 << QJsonObject{{"qty", 0.5}, {"reason_uuid", "wr9"}} << 4.0;
    }

    void changeQuantity()
    {
        QFETCH(QString, item);
        QFETCH(double, oldQty);
        QFETCH(double, qty);
        QFETCH(bool, bulk);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QString, sent);
        QFETCH(QJsonObject, args);
        QFETCH(double, after);
        // Bulk quantities are the flow's own business; here only what reaches it counts.
        m_core->answer("change_receipt_item_bulk_qty", {});
        Waiter waiter(m_menuPage.get(), answers);
        QSignalSpy blocked(m_menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::disabledWidget);
        QSignalSpy unblocked(m_menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::enabledWidget);
        const QString uuid = u(qPrintable(item));

        QVERIFY(run("change_quantity_clicked", {{"uuid", uuid}, {"uuids_array", uuidArray({uuid})}, {"old_qty", oldQty},
                                                {"qty", qty}, {"is_bulk", bulk}, {"cause", ""}}));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(waiter.asked, asked);
        QCOMPARE(m_core->names(), sent.isEmpty() ? QStringList() : QStringList{sent});
        if (!sent.isEmpty()) {
            QJsonObject expected = args;
            if (expected.value("uuid") == QJsonValue("i2"))
                expected.insert("uuid", uuid);
            else
                expected.insert("uuids_array", uuidArray({uuid}));
            QCOMPARE(m_core->args(sent), expected);
        }
        // The flows may split or join rows: what counts is the quantity of the position left in the order.
        QCOMPARE(value(QStringLiteral("SELECT SUM(ri.quantity) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                      " WHERE r.order_uuid = '%1' AND ri.deleted_at IS NULL"
                                      " AND ri.menu_id = (SELECT menu_id FROM receipt_item WHERE uuid = '%2')")
                           .arg(u("o1"), uuid)).toDouble(),
                 after);
        QCOMPARE(blocked.size(), 1);
        QCOMPARE(unblocked.size(), 1);
        QVERIFY(m_menuPage->pageEnabled);
        QCoreApplication::processEvents();
        QVERIFY(m_dialog->shown.isEmpty());
    }

    // Comment and tag run the common shape: the page is locked while the flow runs.
    void pageFlows_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::addColumn<QString>("comment");

        QTest::newRow("comment") << "o1" << "comment_receipt_item_clicked"
                                 << QJsonObject{{"comment", "без лука"}, {"uuids_array", "i2,i3"}, {"uuid", "i2"}}
                                 << "change_receipt_item_comment" << QList<QStringList>() << "без лука";
        QTest::newRow("comment cleared") << "o1" << "comment_receipt_item_clicked"
                                         << QJsonObject{{"comment", ""}, {"uuids_array", "i2"}}
                                         << "change_receipt_item_comment" << QList<QStringList>() << "";
        QTest::newRow("an item of another order")
            << "o1" << "comment_receipt_item_clicked" << QJsonObject{{"comment", "чужой"}, {"uuids_array", "i5"}}
            << "change_receipt_item_comment" << QList<QStringList>{{"?"}} << "";
        QTest::newRow("paid order") << "o2" << "comment_receipt_item_clicked"
                                    << QJsonObject{{"comment", "x"}, {"uuids_array", "i5"}} << ""
                                    << QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}}
                                    << "";
        QTest::newRow("tag the offer does not know")
            << "o1" << "toggle_receipt_item_tag_clicked" << QJsonObject{{"uuids_array", "i2"}, {"menu_tag_uuid", "t404"}}
            << "toggle_receipt_item_tag" << QList<QStringList>{{"?"}} << "";
    }

    void pageFlows()
    {
        QFETCH(QString, order);
        QFETCH(QString, action);
        QFETCH(QJsonObject, args);
        QFETCH(QString, flow);
        QFETCH(QList<QStringList>, shown);
        QFETCH(QString, comment);
        selectOrder(u(qPrintable(order)));
        QStringList uuids;
        for (const QString &item : args.value("uuids_array").toString().split(u','))
            uuids << u(qPrintable(item));
        args.insert("uuids_array", uuidArray(uuids));
        QSignalSpy locks(m_menuPage.get(), &MenuPage::pageEnabledChanged);
        QList<bool> states;
        connect(m_menuPage.get(), &MenuPage::pageEnabledChanged, this,
                [this, &states]() { states << m_menuPage->pageEnabled; });

        QVERIFY(run(action, args));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(m_core->names(), flow.isEmpty() ? QStringList() : QStringList{flow});
        if (!flow.isEmpty()) {
            QJsonObject expected = args;
            expected.remove("uuid");
            QCOMPARE(m_core->args(flow), expected);
        }
        QTRY_COMPARE(m_dialog->shown.size(), shown.size());
        if (shown.value(0) != QStringList{"?"})
            QCOMPARE(m_dialog->shown, shown);
        QCOMPARE(states, flow.isEmpty() ? QList<bool>{true} : (QList<bool>{false, true}));
        if (shown.isEmpty()) {
            for (const QString &uuid : uuids)
                QCOMPARE(value(QStringLiteral("SELECT COALESCE(comment, '') FROM receipt_item WHERE uuid = '%1'")
                                   .arg(uuid)).toString(), comment);
        } else if (flow == QLatin1String("change_receipt_item_comment")) {
            QCOMPARE(value(QStringLiteral("SELECT COALESCE(comment, '') FROM receipt_item WHERE uuid = '%1'")
                               .arg(uuids.first())).toString(), QString());
        }
    }

    void repeat_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QJsonObject>("sent");

        QTest::newRow("piece of a grouped row: one more")
            << QJsonObject{{"item_uuid", "i2"}, {"quantity", 2}, {"menu_id", 10}, {"recipe_id", 7}}
            << QJsonObject{{"id", 10}, {"is_mod", false}, {"qty", 1}, {"recipe_id", 7}, {"mod_items", QJsonObject()},
                           {"keg_uuid", ""}};
        QTest::newRow("bulk: the same quantity")
            << QJsonObject{{"item_uuid", "i2"}, {"quantity", 0.35}, {"menu_id", 10}, {"is_bulk", true}}
            << QJsonObject{{"id", 10}, {"is_mod", false}, {"qty", 0.35}, {"recipe_id", 0}, {"mod_items", QJsonObject()},
                           {"keg_uuid", ""}};
        QTest::newRow("keg: the same keg")
            << QJsonObject{{"item_uuid", "i1"}, {"quantity", 1}, {"menu_id", 10}, {"is_keg", true}}
            << QJsonObject{{"id", 10}, {"is_mod", false}, {"qty", 1}, {"recipe_id", 0}, {"mod_items", QJsonObject()},
                           {"keg_uuid", "k1"}};
        QTest::newRow("keg without a pour") << QJsonObject{{"item_uuid", "i3"}, {"quantity", 1}, {"menu_id", 11}, {"is_keg", true}}
                                            << QJsonObject{{"id", 11}, {"is_mod", false}, {"qty", 1}, {"recipe_id", 0},
                                                           {"mod_items", QJsonObject()}, {"keg_uuid", ""}};
    }

    void repeat()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QJsonObject, sent);
        m_core->answer("create_receipt_item", {});
        args.insert("item_uuid", u(qPrintable(args.value("item_uuid").toString())));
        if (!sent.value("keg_uuid").toString().isEmpty())
            sent.insert("keg_uuid", u(qPrintable(sent.value("keg_uuid").toString())));
        QSignalSpy locks(m_menuPage->receiptItemInfoDialogBinding(), &ReceiptItemInfoDialogBinding::enabledChanged);
        QVERIFY(run("repeat_item_clicked", args));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(m_core->names(), QStringList{"create_receipt_item"});
        QCOMPARE(m_core->args("create_receipt_item"), sent);
        QTRY_COMPARE(locks.size(), 2);
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
        QVERIFY(m_dialog->shown.isEmpty());
    }

    // The repeat goes through the real flow: the order gets one more line of the item.
    void repeatAddsALine()
    {
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE menu_id = 14 AND deleted_at IS NULL")).toInt();
        QVERIFY(run("repeat_item_clicked", {{"item_uuid", u("i17")}, {"quantity", 1}, {"menu_id", 14}}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE menu_id = 14 AND deleted_at IS NULL")).toInt(),
                 before + 1);
        QVERIFY(m_dialog->shown.isEmpty());

        // Not on a paid order.
        selectOrder(u("o2"));
        QVERIFY(run("repeat_item_clicked", {{"item_uuid", u("i5")}, {"quantity", 1}, {"menu_id", 10}}));
        QTRY_COMPARE(m_dialog->shown, (QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}}));
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
    }

private:
    TestSupport::EmptyMathCoreContext m_math;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
    std::unique_ptr<UserAccessService> m_access;
    std::unique_ptr<RecordingCore> m_core;
    PageServices m_services;
    std::unique_ptr<MenuPage> m_menuPage;
    Pages m_pages;
    QObject m_root;
    StatusDialogStandIn *m_dialog = nullptr;
    QFuture<void> m_done;
};

QTEST_MAIN(TestItemActions)
#include "tst_itemactions.moc"

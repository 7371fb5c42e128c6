#include "../actions/actionbench.h"

#include <QSignalSpy>
#include <QtTest>

using TestSupport::ActionBench;
using TestSupport::DialogView;

namespace {

constexpr int kCreateOrderRight = 8;

// Every announced value of the page's pageEnabled, then "opened" for each orderClicked, in order.
class PageTrace : public QObject
{
public:
    explicit PageTrace(OrderPage *page)
    {
        connect(page, &OrderPage::pageEnabledChanged, this,
                [this, page]() { steps << (page->pageEnabled() ? QStringLiteral("on") : QStringLiteral("off")); });
        connect(page, &OrderPage::orderClicked, this, [this]() { steps << QStringLiteral("opened"); });
    }
    QStringList steps;
};

} // namespace

class TestOrderListActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<ActionBench> m_bench;

private slots:
    void init()
    {
        m_bench = std::make_unique<ActionBench>();
        QVERIFY(m_bench->isValid());
    }

    void cleanup() { m_bench.reset(); }

    void openOrder_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("crash");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QStringList>>("shown");

        QTest::newRow("an order of the list") << QJsonObject{{"order_uuid", "o4"}} << "" << "o4"
                                              << QStringList{"off", "on", "opened"} << QList<QStringList>();
        // Deleted meanwhile on another terminal, or never sent at all: the list stays.
        QTest::newRow("no such order") << QJsonObject{{"order_uuid", "gone"}} << "" << "o1"
                                       << QStringList{"off", "on"}
                                       << QList<QStringList>{{"Заказ не найден", "", "error"}};
        QTest::newRow("no uuid") << QJsonObject() << "" << "o1" << QStringList{"off", "on"}
                                 << QList<QStringList>{{"Заказ не найден", "", "error"}};
        QTest::newRow("flow breaks") << QJsonObject{{"order_uuid", "o4"}} << "select_order" << "o1"
                                     << QStringList{"off", "on"}
                                     << QList<QStringList>{{"Не удалось выполнить действие", "", "error"}};
    }

    void openOrder()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, crash);
        QFETCH(QString, selected);
        QFETCH(QStringList, steps);
        QFETCH(QList<QStringList>, shown);
        if (args.contains("order_uuid"))
            args["order_uuid"] = m_bench->u(qPrintable(args["order_uuid"].toString()));
        m_bench->selectOrder(m_bench->u("o1"));
        if (!crash.isEmpty())
            m_bench->core->crash(crash);
        PageTrace trace(m_bench->orderPage.get());

        QVERIFY(m_bench->run("open_order_clicked", args));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(m_bench->core->args("select_order"),
                 (QJsonObject{{"uuid", args.value("order_uuid").toString()}}));
        QCOMPARE(trace.steps, steps);
        QCOMPARE(m_bench->env()->order.get().uuid(), m_bench->u(qPrintable(selected)));
        QCOMPARE(m_bench->shown(), shown);
        QVERIFY(m_bench->orderPage->pageEnabled());
    }

    void createOrder_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("tableDialogs");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("ordersMade");
        QTest::addColumn<QList<QStringList>>("shown");

        const QString all = ActionBench::rights();
        QTest::newRow("table chosen") << all << true << "accept" << 1 << QStringList{"off", "on", "opened"} << 1
                                      << QList<QStringList>();
        // "Продолжить" tapped twice while the dialog closes: still one order.
        QTest::newRow("table chosen twice") << all << true << "accept twice" << 1
                                            << QStringList{"off", "on", "opened"} << 1 << QList<QStringList>();
        QTest::newRow("dialog cancelled") << all << true << "reject" << 1 << QStringList() << 0
                                          << QList<QStringList>();
        QTest::newRow("right refused") << ActionBench::rights({{kCreateOrderRight, 'd'}}) << true << "" << 0
                                       << QStringList() << 0 << QList<QStringList>{{"Недостаточно прав", "", "error"}};
        QTest::newRow("shift closed") << all << false << "accept" << 1 << QStringList{"off", "on"} << 0
                                      << QList<QStringList>{{"Невозможно создать!", "Общая смена еще не открыта", "error"}};
    }

    void createOrder()
    {
        QFETCH(QString, access);
        QFETCH(bool, shiftOpen);
        QFETCH(QString, answer);
        QFETCH(int, tableDialogs);
        QFETCH(QStringList, steps);
        QFETCH(int, ordersMade);
        QFETCH(QList<QStringList>, shown);
        m_bench->setRights(access);
        if (!shiftOpen)
            m_bench->env()->generalShift.set(Shift());
        const int ordersBefore = m_bench->value("SELECT COUNT(*) FROM `order`").toInt();
        ComboBoxDialogBinding *binding = m_bench->orderPage->comboBoxDialogBinding();
        DialogView view(binding);
        view.then([binding, answer]() {
            if (answer == QLatin1String("reject")) {
                emit binding->rejected();
                return;
            }
            emit binding->acceptClicked(QStringLiteral("t-window"));
            if (answer == QLatin1String("accept twice"))
                emit binding->acceptClicked(QStringLiteral("t-door"));
        });
        PageTrace trace(m_bench->orderPage.get());

        // The table given by the view never goes to the flow on its own: the choice replaces it.
        QVERIFY(m_bench->run("create_order_clicked", {{"table_uuid", "t-bar"}}));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(view.opened, tableDialogs);
        QCOMPARE(trace.steps, steps);
        QCOMPARE(m_bench->value("SELECT COUNT(*) FROM `order`").toInt() - ordersBefore, ordersMade);
        QCOMPARE(m_bench->shown(), shown);
        QVERIFY(m_bench->orderPage->pageEnabled());
        if (answer.startsWith("accept")) {
            QCOMPARE(view.closed, 1);
            QCOMPARE(m_bench->core->names(), QStringList{"create_order"});
            QCOMPARE(m_bench->core->args("create_order"), (QJsonObject{{"tableUuid", "t-window"}}));
        } else {
            QVERIFY(m_bench->core->names().isEmpty());
        }
        if (ordersMade) {
            const Order made = m_bench->env()->order.get();
            QCOMPARE(made.table_uuid(), QStringLiteral("t-window"));
            QCOMPARE(m_bench->value(QStringLiteral("SELECT table_uuid FROM `order` WHERE uuid = '%1'").arg(made.uuid()))
                         .toString(),
                     QStringLiteral("t-window"));
        }
    }

    // The table list is shared by every create action alive: one that has ended but is not yet
    // released takes nothing from the list the next one opened.
    void onlyTheActionThatOpenedTheListTakesItsAnswer()
    {
        ComboBoxDialogBinding *binding = m_bench->orderPage->comboBoxDialogBinding();
        DialogView view(binding);
        view.then([binding]() { emit binding->rejected(); });
        QVERIFY(m_bench->run("create_order_clicked"));
        const std::unique_ptr<IAction> ended = std::move(m_bench->action);

        view.then([binding]() { emit binding->acceptClicked(QStringLiteral("t-window")); });
        QVERIFY(m_bench->run("create_order_clicked"));
        QCOMPARE(m_bench->core->names(), QStringList{"create_order"});
        QCOMPARE(view.closed, 2);
    }

    void changeOrderStatus_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<QStringList>>("shown");

        QTest::newRow("status set") << QJsonObject{{"order_uuid", "o4"}, {"order_status", "Готовится"}} << ""
                                    << "Готовится" << QList<QStringList>();
        // The flow then works on the selected order, and an empty status only touches the time.
        QTest::newRow("no uuid") << QJsonObject{{"order_status", "Подан"}} << "" << "Подан" << QList<QStringList>();
        QTest::newRow("flow refuses") << QJsonObject{{"order_uuid", "o4"}, {"order_status", "Подан"}} << "refuse" << ""
                                      << QList<QStringList>{{"Не удалось сохранить", "Заказ занят", "error"}};
        QTest::newRow("flow breaks") << QJsonObject{{"order_uuid", "o4"}, {"order_status", "Подан"}} << "crash" << ""
                                     << QList<QStringList>{{"Не удалось выполнить действие", "", "error"}};
    }

    void changeOrderStatus()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QString, failure);
        QFETCH(QString, status);
        QFETCH(QList<QStringList>, shown);
        const QString target = args.contains("order_uuid") ? m_bench->u("o4") : m_bench->u("o1");
        if (args.contains("order_uuid"))
            args["order_uuid"] = target;
        m_bench->selectOrder(m_bench->u("o1"));
        if (failure == QLatin1String("refuse"))
            m_bench->core->answer("change_parameters_order_flow", {"Не удалось сохранить", "Заказ занят"});
        if (failure == QLatin1String("crash"))
            m_bench->core->crash("change_parameters_order_flow");
        PageTrace trace(m_bench->orderPage.get());

        QVERIFY(m_bench->run("change_order_status_clicked", args));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(m_bench->core->args("change_parameters_order_flow"),
                 (QJsonObject{{"order_uuid", args.value("order_uuid").toString()},
                              {"order_status", args.value("order_status").toString()}}));
        QCOMPARE(trace.steps, (QStringList{"off", "on"}));
        QCOMPARE(m_bench->shown(), shown);
        if (!status.isEmpty()) {
            QCOMPARE(m_bench->value(QStringLiteral("SELECT status FROM `order` WHERE uuid = '%1'").arg(target)).toString(),
                     status);
            QCOMPARE(m_bench->env()->order.get().uuid(), target);
        }
    }
};

QTEST_GUILESS_MAIN(TestOrderListActions)
#include "tst_orderlistactions.moc"

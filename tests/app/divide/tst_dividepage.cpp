#include "../actions/actionbench.h"
#include "pages/divideorder/divideselection.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::ActionBench;
using TestSupport::DialogView;

namespace {

constexpr int kEditOrderRight = 9;
constexpr int kReceiptSumDiscount = 5;

// The point's money view with one fixed-sum receipt discount.
class SumDiscountContext : public TestSupport::EmptyMathCoreContext
{
public:
    Discount discountById(int id) const override
    {
        Discount discount;
        if (id != kReceiptSumDiscount)
            return discount;
        discount.id = id;
        discount.type = QStringLiteral("simple");
        discount.calc_type = QStringLiteral("sum");
        discount.sum = 3000;
        return discount;
    }
    Discount discount(int id) const override { return discountById(id); }
};

ReceiptItemRow viewRow(const QStringList &uuids, const QVariantMap &values = {})
{
    ReceiptItemRow row;
    for (const QString &uuid : uuids)
        row.uuids_array.append(uuid);
    row.name = values.value("name", "Суп").toString();
    row.recipe_name = values.value("recipe").toString();
    row.measurement = values.value("measurement").toString();
    row.discount_amount = values.value("discount").toInt();
    row.rr_status = values.value("rr").toString();
    row.recipe_change_array = values.value("modifiers").toJsonArray();
    return row;
}

ReceiptItem item(const QString &uuid, const QString &at, double quantity, int total)
{
    ReceiptItem made;
    made.setUuid(uuid);
    made.setCreatedAt(at.isEmpty() ? QDateTime() : QDateTime::fromString(at, Qt::ISODate));
    made.setQuantity(quantity);
    made.setTotal(total);
    return made;
}

QStringList keys(const QAbstractItemModel *model)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data(DivideOrderViewModel::KeyRole).toString();
    return out;
}

DivideOrderRow listRow(const QString &key, bool selected = false)
{
    DivideOrderRow row;
    row.key = key;
    row.isSelected = selected;
    return row;
}

} // namespace

class TestDivideOrder : public QObject
{
    Q_OBJECT

    SumDiscountContext m_math;
    std::unique_ptr<ActionBench> m_bench;
    DivideOrderPage *m_page = nullptr;

    QString u(const char *base) const { return m_bench->u(base); }

    // An open order of the shift: three like single units, one weighed item, one more single item.
    void addOrderToDivide()
    {
        const TestSupport::OrderFixture &fixture = m_bench->flows.fixture();
        QVERIFY(fixture.addOrder(u("od"), {{"shift_uuid", u("g2")}, {"number", "20"}, {"created_by", 1},
                                           {"number_guests", 1}, {"created_at", fixture.at("10:00")}}));
        QVERIFY(fixture.addReceipt(u("rd"), u("od"), {{"shift_uuid", u("g2")}, {"created_by", 1}}));
        const auto add = [&](const char *uuid, int menu, double quantity, int total, const char *at) {
            QVERIFY(fixture.addItem(u(uuid), u("rd"), {{"menu_id", menu}, {"menu_price", total}, {"price", total},
                                                      {"quantity", quantity}, {"total", total},
                                                      {"created_at", fixture.at(at)}}));
        };
        add("a2", 14, 1, 10000, "10:02");
        add("a1", 14, 1, 10000, "10:01");
        add("a3", 14, 1, 10000, "10:03");
        add("w1", 12, 0.5, 5000, "10:04");
        add("s1", 13, 1, 20000, "10:05");
        m_bench->selectOrder(u("od"));
    }

    void enterScreen()
    {
        m_page->enabled();
        QTRY_COMPARE(m_page->orderViewModel()->rowCount(), 3);
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<ActionBench>(&m_math);
        QVERIFY(m_bench->isValid());
        m_page = m_bench->divideOrderPage.get();
        new QAbstractItemModelTester(m_page->orderViewModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     m_page);
    }

    void cleanup() { m_bench.reset(); }

    void quantityText_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1.0 << "1";
        QTest::newRow("half") << 2.5 << "2,5";
        QTest::newRow("three decimals") << 0.125 << "0,125";
        QTest::newRow("ten") << 10.0 << "10";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0,3";
    }

    void quantityText()
    {
        QFETCH(double, quantity);
        QFETCH(QString, text);
        QCOMPARE(formatQuantity(quantity), text);
    }

    void selectionGroupsAndChooses()
    {
        const QList<ReceiptItemRow> rows{
            viewRow({"x3", "x1", "x2"}, {{"recipe", "большой"}, {"discount", 100}}),
            viewRow({"paid"}),
            viewRow({"k2", "k1", "gone"}, {{"measurement", "кг"}, {"rr", "success"},
                                            {"modifiers", QJsonArray{QJsonObject{{"recipeName", "Лук"}, {"isRemoved", true}},
                                                                     QJsonObject{{"recipeName", "Сыр"}, {"quantity", 2}}}}}),
        };
        const QList<ReceiptItem> items{item("x1", "2026-12-16T10:01:00Z", 1, 100), item("x2", "2026-12-16T10:01:00Z", 1, 200),
                                       item("x3", "", 1, 300), item("k1", "2026-12-16T10:00:00Z", 0.5, 50),
                                       item("k2", "2026-12-16T10:00:00Z", 0.25, 25)};
        DivideSelection selection = DivideSelection::build(rows, items, false);
        // No time first, then by time, equal times by uuid; rows without movable items drop out.
        QCOMPARE(selection.groups().size(), 2);
        QCOMPARE(selection.groups().at(0).key, QStringLiteral("x3"));
        QCOMPARE(selection.groups().at(1).key, QStringLiteral("k1"));
        QList<DivideOrderRow> shown = selection.rows();
        QCOMPARE(shown.at(0).name, QStringLiteral("Суп, большой"));
        QCOMPARE(shown.at(0).quantityText, QStringLiteral("3 шт"));
        QCOMPARE(shown.at(0).amount, 600);
        QVERIFY(shown.at(0).isPriceHighlighted);
        QCOMPARE(shown.at(1).quantityText, QStringLiteral("0,75 кг"));
        QCOMPARE(shown.at(1).modifierChips, (QStringList{"Убрать: Лук", "Сыр x2"}));
        QVERIFY(shown.at(1).hasChips && shown.at(1).hasBadges);
        QVERIFY(!selection.canDivide());

        // One of three: the oldest; a weighed row moves whole whatever is asked.
        selection.setPending(false, "x3", 1);
        selection.setPending(false, "k1", 1);
        selection.applyPendingRest();
        shown = selection.rows();
        QCOMPARE(shown.at(0).quantityText, QStringLiteral("1 из 3 шт"));
        QCOMPARE(shown.at(0).amount, 300);
        QVERIFY(shown.at(0).isSelected);
        QCOMPARE(selection.selectedUuids(), (QJsonArray{"x3", "k1", "k2"}));
        QCOMPARE(selection.total(true), 375);
        QCOMPARE(selection.total(false), 300);
        QVERIFY(selection.canDivide());
        // Asked for more than it holds: the whole group; then nothing stays.
        selection.setPending(false, "x3", 7);
        selection.applyPendingRest();
        QCOMPARE(selection.rows().at(0).quantityText, QStringLiteral("3 шт"));
        QVERIFY(!selection.canDivide());
        selection.applyTotals({{"x1", 111}});
        QCOMPARE(selection.total(true), 300 + 111 + 200 + 75);
        selection.clear("x3");
        QVERIFY(!selection.isSelected("x3"));
        QCOMPARE(selection.count(false, "nothing"), 0);
        QCOMPARE(selection.unit("nothing"), QStringLiteral("шт"));

        // Marking statuses stay off the rows of a HoReCa point.
        const DivideSelection horeca = DivideSelection::build(rows, items, true);
        QVERIFY(!horeca.rows().at(1).hasBadges);
        QCOMPARE(horeca.rows().at(1).rrStatus, QString());
    }

    // Rows are replaced by key: a tick changes data in place, new rows and vanished ones go in runs
    // (the vanished from the end).
    void listKeepsRowsByKey()
    {
        DivideOrderViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        model.setRows({});
        QCOMPARE(inserted.size() + removed.size() + changed.size(), 0);
        model.setRows({listRow("a"), listRow("b"), listRow("c")});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 2);
        QCOMPARE(changed.size(), 1);
        model.setRows({listRow("a"), listRow("b", true), listRow("c")});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(1).toModelIndex().row(), 2);
        QVERIFY(model.index(1, 0).data(DivideOrderViewModel::IsSelectedRole).toBool());
        model.setRows({listRow("a"), listRow("b"), listRow("c"), listRow("d"), listRow("e"), listRow("f")});
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted.at(1).at(1).toInt(), 3);
        QCOMPARE(inserted.at(1).at(2).toInt(), 5);
        model.setRows({listRow("a"), listRow("b"), listRow("e")});
        QCOMPARE(removed.size(), 2);
        QCOMPARE(removed.at(0).at(1).toInt(), 5);
        QCOMPARE(removed.at(1).at(1).toInt(), 2);
        QCOMPARE(removed.at(1).at(2).toInt(), 3);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.keyAt(-1), QString());
        QCOMPARE(model.keyAt(3), QString());
        QVERIFY(!model.index(0, 0).data(Qt::UserRole + 14).isValid());
        QCOMPARE(model.index(0, 0).data(DivideOrderViewModel::ModifierChipsRole).metaType(), QMetaType::fromType<QStringList>());
    }

    void tapsAndQuantityDialog()
    {
        addOrderToDivide();
        enterScreen();
        QCOMPARE(keys(m_page->orderViewModel()), (QStringList{u("a1"), u("w1"), u("s1")}));
        QCOMPARE(m_page->orderTotal(), 55000);
        DivideQuantityDialogBinding *dialog = m_page->quantityDialogBinding();
        DialogView view(dialog);

        // A weighed row moves whole at the first tap, and a second tap clears it.
        m_page->orderRowClicked(1);
        QCOMPARE(m_page->targetTotal(), 5000);
        QVERIFY(m_page->canDivide());
        m_page->orderRowClicked(1);
        QCOMPARE(m_page->targetTotal(), 0);
        QVERIFY(!m_page->canDivide());
        QCOMPARE(view.opened, 0);

        m_page->orderRowClicked(0);
        QCOMPARE(view.opened, 1);
        QCOMPARE(dialog->cash(), QStringLiteral("3"));
        QCOMPARE(dialog->measurement(), QStringLiteral("шт"));
        QCOMPARE(dialog->footerText(), QStringLiteral("В заказе 3 шт"));
        for (const QString &wrong : {"0", "", "два"}) {
            m_page->quantityApplied(wrong);
            QCOMPARE(dialog->errorText(), QStringLiteral("Введите количество"));
        }
        QVERIFY(m_page->selectedUuids().isEmpty());
        m_page->quantityApplied("2");
        QCOMPARE(view.closed, 1);
        QCOMPARE(m_page->selectedUuids(), (QJsonArray{u("a1"), u("a2")}));
        QCOMPARE(m_page->orderViewModel()->index(0, 0).data(DivideOrderViewModel::QuantityTextRole).toString(),
                 QStringLiteral("2 из 3 шт"));
        QCOMPARE(m_page->targetTotal(), 20000);
        m_page->orderRowClicked(99);
        QCOMPARE(m_page->targetTotal(), 20000);
    }

    // A load overtaken by leaving the screen, or by entering it again, is dropped.
    void staleLoadsAreDropped()
    {
        addOrderToDivide();
        m_page->enabled();
        m_page->disabled();
        QTest::qWait(0);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(m_page->orderViewModel()->rowCount(), 0);
        QSignalSpy inserted(m_page->orderViewModel(), &QAbstractItemModel::rowsInserted);
        m_page->enabled();
        m_page->enabled();
        QTRY_COMPARE(m_page->orderViewModel()->rowCount(), 3);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 2);
    }

    void openingTheScreen_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("divisible") << "od" << ActionBench::rights() << true << QList<QStringList>();
        QTest::newRow("order with an advance") << "o4" << ActionBench::rights() << false
                                               << QList<QStringList>{{"Невозможно разделить заказ", "В заказе есть аванс или предоплата", "error"}};
        QTest::newRow("right refused") << "od" << ActionBench::rights({{kEditOrderRight, 'd'}}) << false
                                       << QList<QStringList>{{"Недостаточно прав", "", "error"}};
    }

    void openingTheScreen()
    {
        QFETCH(QString, order);
        QFETCH(QString, access);
        QFETCH(bool, opened);
        QFETCH(QList<QStringList>, shown);
        addOrderToDivide();
        m_bench->selectOrder(u(qPrintable(order)));
        m_bench->setRights(access);
        QSignalSpy divide(m_bench->menuPage.get(), &MenuPage::divideOrderClicked);
        QSignalSpy locked(m_bench->menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::disabledWidget);
        QSignalSpy unlocked(m_bench->menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::enabledWidget);
        QVERIFY(m_bench->run("divide_order_clicked"));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        QCOMPARE(divide.size(), opened ? 1 : 0);
        QCOMPARE(locked.size(), 1);
        QCOMPARE(unlocked.size(), 1);
        QVERIFY(m_bench->menuPage->isPageEnabled());
        QCOMPARE(m_bench->shown(), shown);
    }

    void confirmation_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("divided");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("divided") << "" << true
                                 << QList<QStringList>{{"Позиции перенесены в новый заказ", "", "notice"}};
        QTest::newRow("refused") << "Заказ изменился" << false
                                 << QList<QStringList>{{"Заказ изменился", "", "error"}};
        QTest::newRow("broken") << "crash" << false
                                << QList<QStringList>{{"Не удалось выполнить действие", "", "error"}};
    }

    void confirmation()
    {
        QFETCH(QString, answer);
        QFETCH(bool, divided);
        QFETCH(QList<QStringList>, shown);
        addOrderToDivide();
        enterScreen();
        m_page->orderRowClicked(2);
        if (answer == QLatin1String("crash"))
            m_bench->core->crash("divide_order");
        else if (!answer.isEmpty())
            m_bench->core->answer("divide_order", {answer});
        QSignalSpy finished(m_page, &DivideOrderPage::divideFinished);

        QVERIFY(m_bench->run("divide_order_confirm_clicked"));
        QCOMPARE(m_bench->outcome(), QStringLiteral("finished"));
        const QJsonObject args = m_bench->core->args("divide_order");
        QCOMPARE(args.value("order_uuid").toString(), u("od"));
        QCOMPARE(args.value("uuids_array").toArray(), QJsonArray{u("s1")});
        QCOMPARE(args.value("expected_total").toInt(), 20000);
        QCOMPARE(args.value("new_order_uuid").toString().size(), 36);
        QCOMPARE(finished.size(), divided ? 1 : 0);
        QCOMPARE(m_bench->shown(), shown);
        QVERIFY(m_page->pageEnabled());
        QVERIFY(!m_page->busy());
        const QString newOrder = args.value("new_order_uuid").toString();
        QCOMPARE(m_bench->value(QStringLiteral("SELECT COUNT(*) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                               "WHERE r.order_uuid = '%1'").arg(newOrder)).toInt(),
                 divided ? 1 : 0);
        if (!divided) {
            // Read afresh, the choice cleared; the reserved uuid stays for the retry.
            QCOMPARE(m_page->selectedUuids(), QJsonArray());
            QCOMPARE(m_page->newOrderUuid, newOrder);
        }
    }

    // A division that went through although its answer was lost: after the reload the reserved
    // uuid names an order, and the next division gets a fresh one instead of "Заказ уже разделён".
    void unseenDivisionDoesNotBlockTheNext()
    {
        addOrderToDivide();
        enterScreen();
        m_page->orderRowClicked(2);
        m_page->newOrderUuid = u("o4");
        m_bench->core->holdOpen("divide_order");
        m_bench->start("divide_order_confirm_clicked");
        QTRY_COMPARE(m_bench->core->names().size(), 1);
        QVERIFY(m_page->busy());
        m_bench->core->release("divide_order", {"Нет ответа"});
        QVERIFY(m_bench->waitForEnd());
        QCOMPARE(m_page->newOrderUuid, QString());
        QVERIFY(m_page->pageEnabled());
    }

    void promotionSplitIsRefusedBeforeAnyFlow()
    {
        addOrderToDivide();
        QVERIFY(m_bench->exec(QStringLiteral("UPDATE receipt_item SET discount_parent_receipt_item_uuid = '%1' WHERE uuid = '%2'")
                                  .arg(u("a1"), u("s1"))));
        enterScreen();
        m_page->orderRowClicked(2);
        QVERIFY(m_bench->run("divide_order_confirm_clicked"));
        QCOMPARE(m_bench->shown(),
                 (QList<QStringList>{{"Невозможно разделить заказ", "Позиции акции переносятся вместе: «»", "error"}}));
        QVERIFY(m_bench->core->names().isEmpty());
        QCOMPARE(m_page->newOrderUuid, QString());
    }

    // A fixed-sum receipt discount leaves the moving items and is spread over the staying ones: the
    // page's total is what the division checks, so the division goes through.
    void receiptSumDiscountDividesThroughPageAndFlow()
    {
        addOrderToDivide();
        QVERIFY(m_bench->exec(QStringLiteral("UPDATE receipt SET discount_id = %1 WHERE uuid = '%2'")
                                  .arg(kReceiptSumDiscount).arg(u("rd"))));
        QVERIFY(m_bench->exec(QStringLiteral("UPDATE receipt_item SET discount_receipt = 1000, total = total - 1000 "
                                             "WHERE uuid IN ('%1', '%2', '%3')").arg(u("a1"), u("w1"), u("s1"))));
        enterScreen();
        m_page->orderRowClicked(2);
        const int expected = m_page->targetTotal();
        QCOMPARE(expected, 20000);
        QSignalSpy finished(m_page, &DivideOrderPage::divideFinished);
        QVERIFY(m_bench->run("divide_order_confirm_clicked"));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_bench->value(QStringLiteral("SELECT total FROM receipt_item WHERE uuid = '%1'").arg(u("s1"))).toInt(),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestDivideOrder)
#include "tst_dividepage.moc"

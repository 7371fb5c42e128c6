/*
 * Each test creates an action from its click key, runs it against the bench and compares what it
 * leaves behind: the flows that reached the core with their arguments, the messages shown, the
 * locks on the page or dialog, and the database rows. Dialogs opened by an action are answered
 * from the test, either by a waiter set up before the run or by emitting the binding's own
 * signals. Tests that only care about the arguments give the core a canned answer first; the
 * others let the real flow change the database. The data tables use short item names, which become
 * real uuids through u() before the run.
 */
#include "actionbench.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::rights;

namespace {

// Passed to rights() with 'd' to take a single right away. The messages expected in
// freeItemDiscountRights_data pair 26 with the free discount right and 9 with the right to edit
// the order.
constexpr int kEditOrderRight = 9;
constexpr int kFreeDiscountRight = 26;

// Keeps the order of the list, which matters because JSON arrays are compared element by element.
// An empty list gives an empty array, not a missing key.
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
class TestItemActions : public TestSupport::ActionTestBase
{
    Q_OBJECT

private:
    // A soft-deleted row reads as -1, so a removed line can be told apart from a live one whose
    // quantity dropped to 0. The argument is a short name such as i2.
    double quantityOf(const char *item) const
    {
        return value(QStringLiteral("SELECT CASE WHEN deleted_at IS NULL THEN quantity ELSE -1 END FROM receipt_item"
                                    " WHERE uuid = '%1'").arg(u(item))).toDouble();
    }

private slots:
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // every row gets its own setUp and tearDown. The order page is needed by removeOrder, which
    // answers the dialogs of that page.
    void init() { setUp(WithOrderPage); }
    void cleanup() { tearDown(); }

    // Maps click keys to the class the factory has to create. The last row differs from
    // change_quantity_clicked by a capital C alone and must give UnknownAction, so keys are
    // matched with regard to case.
    void itemActionKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("className");
        const QList<QPair<const char *, const char *>> keys{
            {"toggle_receipt_item_tag_clicked", "ToggleReceiptItemTagAction"},
            {"comment_receipt_item_clicked", "CommentReceiptItemAction"},
            {"change_recipe_change_clicked", "ChangeRecipeChangeAction"},
            {"free_discount_item_clicked", "FreeDiscountItemAction"},
            {"ready_discount_item_clicked", "ReadyDiscountItemAction"},
            {"create_receipt_item_clicked", "CreateReceiptItemAction"},
            {"down_receipt_item_clicked", "DownReceiptItemAction"},
            {"repeat_item_clicked", "RepeatItemAction"},
            {"change_quantity_clicked", "ChangeQuantityAction"},
            {"remove_order_clicked", "RemoveOrderAction"},
            {"Change_quantity_clicked", "UnknownAction"},
        };
        for (const auto &[key, className] : keys)
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(className);
    }

    // The action is created with empty arguments and never run. The class is identified through
    // its meta object, so an action class without Q_OBJECT would report the name of its base and
    // fail here.
    void itemActionKeys()
    {
        QFETCH(QString, key);
        std::unique_ptr<IAction> action(
            ActionFactory::create(key, {}, m_core, m_bench->env(), m_pages, m_services, m_root));
        QTEST(QString::fromLatin1(action->metaObject()->className()), "className");
    }

    // Removing a line: a reason is asked for when items in work would go, weighed by quantity.
    void removeLine_data()
    {
        // The line column holds the items to remove, and answers holds what the cause dialog is
        // given: "reject" dismisses it, another value is the reason picked. An empty sent means
        // that no flow may be dispatched.
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QList<QStringList>>("shown");

        // i2 is out of work, so taking both of its units away needs no reason and the flow gets an
        // empty one.
        QTest::newRow("nothing in work: at once") << QStringList{"i2"} << false << QStringList() << QStringList()
                                                  << "down_receipt_item_qty" << "" << QList<QStringList>();
        // The two out of work on i2 would cover a count of two rows; i1 in work still needs a reason.
        QTest::newRow("an item in work behind a larger one")
            << QStringList{"i1", "i2"} << false << QStringList{"wr9"} << QStringList{"cause"} << "down_receipt_item_qty"
            << "wr9" << QList<QStringList>();
        // Dismissing the question stops the removal before anything is dispatched, but the action
        // still finishes normally and the dialog is unlocked again.
        QTest::newRow("reason dismissed") << QStringList{"i1", "i2"} << false << QStringList{"reject"}
                                          << QStringList{"cause"} << "" << "" << QList<QStringList>();
        // With no uuids there is nothing to show that the line is out of work, and the reason is
        // asked for all the same.
        QTest::newRow("no rows: a reason") << QStringList() << false << QStringList{"reject"} << QStringList{"cause"}
                                           << "" << "" << QList<QStringList>();
        // Bulk lines follow the same rule for asking but go to another flow, which here gets qty
        // 0.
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
        // The canned answer keeps the bulk flow from touching the database, which is why the
        // quantity check further down covers the other flow alone.
        if (bulk)
            m_core->answer("change_receipt_item_bulk_qty", {});
        // Has to exist before the run: the cause dialog opens while the action is running, and an
        // unanswered question would keep the action from ending.
        TestSupport::CauseWaiter waiter(m_menuPage, answers);
        ReceiptItemInfoDialogBinding *info = m_menuPage->receiptItemInfoDialogBinding();
        QSignalSpy locks(info, &ReceiptItemInfoDialogBinding::enabledChanged);
        QStringList uuids;
        for (const QString &item : line)
            uuids << u(qPrintable(item));
        // value(0) yields an empty string for the row without items, where first() would be out of
        // bounds.
        const QJsonObject args{{"uuid", uuids.value(0)}, {"uuids_array", uuidArray(uuids)}, {"qty", 0},
                               {"is_bulk", bulk}, {"cause", ""}};

        QVERIFY(run("down_receipt_item_clicked", args));
        // Also holds when the reason was dismissed: the user backing out counts as a finished
        // action, not a cancelled one.
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(waiter.asked, asked);
        QCOMPARE(m_core->names(), sent.isEmpty() ? QStringList() : QStringList{sent});
        if (!sent.isEmpty()) {
            // The flow gets the action's own arguments with cause replaced by reason_uuid, which
            // is present even when empty, plus the order. For i1 and i2 with wr9 that is uuid i1,
            // both uuids, qty 0, is_bulk false, reason wr9 and the uuid of the open order.
            QJsonObject expected = args;
            expected.remove("cause");
            expected.insert("reason_uuid", reason);
            expected.insert("order_uuid", m_bench->env()->order.get().uuid());
            QCOMPARE(m_core->args(sent), expected);
        }
        // The single-item flow ran for real, so each named row must now be soft-deleted.
        if (sent == QLatin1String("down_receipt_item_qty")) {
            for (const QString &item : line)
                QCOMPARE(quantityOf(qPrintable(item)), -1.0);
        }
        QTRY_COMPARE(m_dialog->shown, shown);
        QVERIFY(info->enabled());
        // One change to disabled and one back to enabled. More would mean the dialog flickered,
        // fewer that it stayed open to clicks during the run.
        QCOMPARE(locks.size(), 2);
    }

    void removeLineRefused()
    {
        // Without the right to edit orders the action must stop before any dispatch. The item info
        // dialog has to come back enabled, or the user would be stuck in it after the message.
        setRights(rights({{kEditOrderRight, 'd'}}));
        QVERIFY(run("down_receipt_item_clicked", {{"uuid", u("i2")}, {"uuids_array", uuidArray({u("i2")})}}));
        QVERIFY(m_core->names().isEmpty());
        QTRY_COMPARE(m_dialog->shown, (QList<QStringList>{{"Недостаточно прав", "", "error"}}));
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
        QCOMPARE(quantityOf("i2"), 2.0);
    }

    void changeQuantity_data()
    {
        // The direction follows from comparing oldQty with qty. The after column is not the
        // quantity of the row but the live total of its menu position in o1: the position of i1
        // and i2 stands at 4 when nothing changes, that of i3 at 1.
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
        // An unchanged quantity is not dropped: it goes to the up flow with qty 1, asks nothing
        // and leaves the total at 1.
        QTest::newRow("equal counts as up") << "i3" << 1.0 << 1.0 << false << QStringList() << QStringList()
                                            << "up_receipt_item_qty" << QJsonObject{{"qty", 1}} << 1.0;
        QTest::newRow("down, covered by items out of work")
            << "i3" << 1.0 << 0.0 << false << QStringList() << QStringList() << "down_receipt_item_qty"
            << QJsonObject{{"qty", 0}} << 0.0;
        // Dropping i1 from 1 to 0 takes one unit off the position's total of 4, which leaves 3.
        QTest::newRow("down, in work: a reason") << "i1" << 1.0 << 0.0 << false << QStringList{"wr9"}
                                                 << QStringList{"cause"} << "down_receipt_item_qty"
                                                 << QJsonObject{{"qty", 0}, {"reason_uuid", "wr9"}} << 3.0;
        QTest::newRow("down, reason dismissed") << "i1" << 1.0 << 0.0 << false << QStringList{"reject"}
                                                << QStringList{"cause"} << "" << QJsonObject() << 4.0;
        // Going up, a bulk item is addressed by a single uuid; the i2 in the expected arguments
        // marks this case for the test body. The total stays at 4 because the bulk flow has a
        // canned answer.
        QTest::newRow("bulk up") << "i2" << 2.0 << 2.5 << true << QStringList() << QStringList()
                                 << "change_receipt_item_bulk_qty" << QJsonObject{{"qty", 2.5}, {"uuid", "i2"}} << 4.0;
        // The same flow name as for bulk up, but on the way down it takes uuids_array and the
        // reason in place of the single uuid.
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
        TestSupport::CauseWaiter waiter(m_menuPage, answers);
        // This action locks the order item widget through a pair of signals, not the info dialog,
        // so both are counted.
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
            // Swaps the i2 marker for the real uuid. Rows without a uuid key yield an undefined
            // value here, which never equals i2, and get uuids_array instead. The comparison is
            // exact, so old_qty, is_bulk and cause must not leak into the flow's arguments.
            if (expected.value("uuid") == QJsonValue("i2"))
                expected.insert("uuid", uuid);
            else
                expected.insert("uuids_array", uuidArray({uuid}));
            expected.insert("order_uuid", m_bench->env()->order.get().uuid());
            QCOMPARE(m_core->args(sent), expected);
        }
        // The flows may split or join rows: what counts is the quantity of the position left in the order.
        QCOMPARE(value(QStringLiteral("SELECT SUM(ri.quantity) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                                      " WHERE r.order_uuid = '%1' AND ri.deleted_at IS NULL"
                                      " AND ri.menu_id = (SELECT menu_id FROM receipt_item WHERE uuid = '%2')")
                           .arg(u("o1"), uuid)).toDouble(),
                 after);
        // Exactly one block and one unblock, also when the reason was dismissed and nothing was
        // sent.
        QCOMPARE(blocked.size(), 1);
        QCOMPARE(unblocked.size(), 1);
        QVERIFY(m_menuPage->isPageEnabled());
        // Lets queued work run first; a message posted late would otherwise slip past the check
        // that none was shown.
        QCoreApplication::processEvents();
        QVERIFY(m_dialog->shown.isEmpty());
    }

    // Comment and tag run the common shape: the page is locked while the flow runs.
    void pageFlows_data()
    {
        // Here uuids_array is a comma-separated string of short names, turned into a real array in
        // the test body. An empty flow means the action refuses before dispatching, and shown
        // lists title, detail and type of each message.
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::addColumn<QString>("comment");

        // Two items in one call: both rows must carry the comment afterwards. The extra uuid is
        // there to check that it is not passed on.
        QTest::newRow("comment") << "o1" << "comment_receipt_item_clicked"
                                 << QJsonObject{{"comment", "без лука"}, {"uuids_array", "i2,i3"}, {"uuid", "i2"}}
                                 << "change_receipt_item_comment" << QList<QStringList>() << "без лука";
        // An empty comment is a valid value that clears the old one, not a reason to skip the
        // flow.
        QTest::newRow("comment cleared") << "o1" << "comment_receipt_item_clicked"
                                         << QJsonObject{{"comment", ""}, {"uuids_array", "i2"}}
                                         << "change_receipt_item_comment" << QList<QStringList>() << "";
        // i5 is not in o1. The action does not notice this itself: the flow is dispatched and
        // refuses, so the page is still locked and unlocked once.
        QTest::newRow("an item of another order")
            << "o1" << "comment_receipt_item_clicked" << QJsonObject{{"comment", "чужой"}, {"uuids_array", "i5"}}
            << "change_receipt_item_comment"
            << QList<QStringList>{{"Невозможно изменить заказ!", "Позиция не найдена", "error"}} << "";
        // The paid state is caught before the dispatch, so no flow is named and the page is never
        // locked.
        QTest::newRow("paid order") << "o2" << "comment_receipt_item_clicked"
                                    << QJsonObject{{"comment", "x"}, {"uuids_array", "i5"}} << ""
                                    << QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}}
                                    << "";
        QTest::newRow("tag the offer does not know")
            << "o1" << "toggle_receipt_item_tag_clicked" << QJsonObject{{"uuids_array", "i2"}, {"menu_tag_uuid", "t404"}}
            << "toggle_receipt_item_tag" << QList<QStringList>{{"Тег недоступен для этой позиции", "", "error"}} << "";
    }

    void pageFlows()
    {
        QFETCH(QString, order);
        QFETCH(QString, action);
        QFETCH(QJsonObject, args);
        QFETCH(QString, flow);
        QFETCH(QList<QStringList>, shown);
        QFETCH(QString, comment);
        // Must come before the run, since the order in the environment decides both whether the
        // action may go on and which order_uuid the flow gets.
        selectOrder(u(qPrintable(order)));
        QStringList uuids;
        for (const QString &item : args.value("uuids_array").toString().split(u','))
            uuids << u(qPrintable(item));
        args.insert("uuids_array", uuidArray(uuids));
        QSignalSpy locks(m_menuPage, &MenuPage::pageEnabledChanged);
        QList<bool> states;
        // Records the state at each signal, so the test can check the order, locked first and then
        // unlocked, and not just the number of changes.
        connect(m_menuPage, &MenuPage::pageEnabledChanged, this,
                [this, &states]() { states << m_menuPage->isPageEnabled(); });

        QVERIFY(run(action, args));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(m_core->names(), flow.isEmpty() ? QStringList() : QStringList{flow});
        if (!flow.isEmpty()) {
            // For the first row the flow gets the comment, the uuids of i2 and i3 and the order
            // uuid, and nothing else.
            QJsonObject expected = args;
            expected.remove("uuid");
            expected.insert("order_uuid", m_bench->env()->order.get().uuid());
            QCOMPARE(m_core->args(flow), expected);
        }
        QTRY_COMPARE(m_dialog->shown.size(), shown.size());
        if (shown.value(0) != QStringList{"?"})
            QCOMPARE(m_dialog->shown, shown);
        QCOMPARE(states, flow.isEmpty() ? QList<bool>() : (QList<bool>{false, true}));
        // After a success every named row is read back. After a refused comment the first row must
        // still have none; COALESCE makes a NULL and an empty comment look the same.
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
        // The args column is what the info dialog passes in, and sent is the exact
        // create_receipt_item call apart from the order. Missing optional values get defaults:
        // recipe_id 0, no modifiers, an empty keg.
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QJsonObject>("sent");

        // A repeat of a piece item adds one unit whatever the size of the row: quantity 2 goes in,
        // qty 1 comes out.
        QTest::newRow("piece of a grouped row: one more")
            << QJsonObject{{"item_uuid", "i2"}, {"quantity", 2}, {"menu_id", 10}, {"recipe_id", 7}}
            << QJsonObject{{"id", 10}, {"is_mod", false}, {"qty", 1}, {"recipe_id", 7}, {"mod_items", QJsonObject()},
                           {"keg_uuid", ""}};
        // Bulk keeps its amount, 0.35 in and 0.35 out. The quantity comes from the arguments,
        // since the row of i2 itself holds 2.
        QTest::newRow("bulk: the same quantity")
            << QJsonObject{{"item_uuid", "i2"}, {"quantity", 0.35}, {"menu_id", 10}, {"is_bulk", true}}
            << QJsonObject{{"id", 10}, {"is_mod", false}, {"qty", 0.35}, {"recipe_id", 0}, {"mod_items", QJsonObject()},
                           {"keg_uuid", ""}};
        // The arguments name no keg, so k1 has to be found from the item being repeated.
        QTest::newRow("keg: the same keg")
            << QJsonObject{{"item_uuid", "i1"}, {"quantity", 1}, {"menu_id", 10}, {"is_keg", true}}
            << QJsonObject{{"id", 10}, {"is_mod", false}, {"qty", 1}, {"recipe_id", 0}, {"mod_items", QJsonObject()},
                           {"keg_uuid", "k1"}};
        // When no keg is found for the item, the repeat still goes ahead with an empty keg_uuid.
        QTest::newRow("keg without a pour") << QJsonObject{{"item_uuid", "i3"}, {"quantity", 1}, {"menu_id", 11}, {"is_keg", true}}
                                            << QJsonObject{{"id", 11}, {"is_mod", false}, {"qty", 1}, {"recipe_id", 0},
                                                           {"mod_items", QJsonObject()}, {"keg_uuid", ""}};
    }

    void repeat()
    {
        QFETCH(QJsonObject, args);
        QFETCH(QJsonObject, sent);
        // The canned answer limits this test to the arguments; repeatAddsALine covers the real
        // flow.
        m_core->answer("create_receipt_item", {});
        args.insert("item_uuid", u(qPrintable(args.value("item_uuid").toString())));
        // An empty keg_uuid is an expected value in itself and must not be turned into a uuid.
        if (!sent.value("keg_uuid").toString().isEmpty())
            sent.insert("keg_uuid", u(qPrintable(sent.value("keg_uuid").toString())));
        QSignalSpy locks(m_menuPage->receiptItemInfoDialogBinding(), &ReceiptItemInfoDialogBinding::enabledChanged);
        QVERIFY(run("repeat_item_clicked", args));
        QVERIFY(!m_done.isCanceled());
        QCOMPARE(m_core->names(), QStringList{"create_receipt_item"});
        sent.insert("order_uuid", m_bench->env()->order.get().uuid());
        QCOMPARE(m_core->args("create_receipt_item"), sent);
        // The info dialog is disabled and enabled again; the wait allows for the unlock arriving
        // after the action is done.
        QTRY_COMPARE(locks.size(), 2);
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
        QVERIFY(m_dialog->shown.isEmpty());
    }

    // The repeat goes through the real flow: the order gets one more line of the item.
    void repeatAddsALine()
    {
        // The count covers the whole table, not just o1, so it is compared with its own earlier
        // value and not with a fixed number.
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE menu_id = 14 AND deleted_at IS NULL")).toInt();
        QVERIFY(run("repeat_item_clicked", {{"item_uuid", u("i17")}, {"quantity", 1}, {"menu_id", 14}}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item WHERE menu_id = 14 AND deleted_at IS NULL")).toInt(),
                 before + 1);
        QVERIFY(m_dialog->shown.isEmpty());

        // Not on a paid order.
        selectOrder(u("o2"));
        QVERIFY(run("repeat_item_clicked", {{"item_uuid", u("i5")}, {"quantity", 1}, {"menu_id", 10}}));
        QTRY_COMPARE(m_dialog->shown, (QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}}));
        // The early refusal must not leave the info dialog locked.
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
    }

    void changeModifiersWithoutChoices_data()
    {
        // Three ways to have nothing to choose from: no arguments, an item without a recipe, and a
        // recipe with no modifiers. All must end in the same message.
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("nothing named") << QJsonObject();
        QTest::newRow("no recipe") << QJsonObject{{"uuid", "i2"}, {"menu_id", 10}};
        QTest::newRow("a recipe without modifiers") << QJsonObject{{"uuid", "i2"}, {"menu_id", 10}, {"recipe_id", 7}};
    }

    void changeModifiersWithoutChoices()
    {
        QFETCH(QJsonObject, args);
        if (args.contains("uuid"))
            args.insert("uuid", u("i2"));
        m_menuPage->recipeChangeViewModel()->setActive(true);
        // The modifier dialog must not open at all, as an empty one would leave the user nothing
        // to pick.
        QSignalSpy opens(m_menuPage->modDialogBinding(), &IDialogBinding::openRequested);
        QVERIFY(run("change_recipe_change_clicked", args));
        QVERIFY(!m_done.isCanceled());
        QTRY_COMPARE(m_dialog->shown, (QList<QStringList>{{"Для позиции нет доступных модификаторов", "", "error"}}));
        QCOMPARE(opens.size(), 0);
        QVERIFY(m_core->names().isEmpty());
        QVERIFY(m_menuPage->isPageEnabled());
    }

    void freeItemDiscount_data()
    {
        // The answer column is what the held flow is released with: empty for success, otherwise
        // the title and detail of a refusal. endsAtAnswer tells whether the action is over at that
        // point or waits for another try.
        QTest::addColumn<QString>("access");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<bool>("closeWhileApplying");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::addColumn<bool>("endsAtAnswer");

        QTest::newRow("applied") << rights() << QStringList() << false << QList<QStringList>() << true;
        QTest::newRow("refused by the flow: the keypad stays")
            << rights() << QStringList{"Скидка больше цены", "Позиция"} << false
            << QList<QStringList>{{"Скидка больше цены", "Позиция", "error"}} << false;
        // The flow's unknown error is not shown as it is: the user sees a message about the right
        // to edit the order, even though no right was taken away in this row.
        QTest::newRow("a generic failure names the right")
            << rights() << QStringList{"Неизвестная ошибка", ""} << false
            << QList<QStringList>{{"Недостаточно прав", "Требуется разрешение «Редактировать заказ». Обратитесь к администратору.",
                                   "error"}}
            << false;
        // Closing the keypad while the value is applied no longer hides the outcome.
        QTest::newRow("keypad closed while applying, refused")
            << rights() << QStringList{"Скидка больше цены", "Позиция"} << true
            << QList<QStringList>{{"Скидка больше цены", "Позиция", "error"}} << true;
        QTest::newRow("keypad closed while applying, applied") << rights() << QStringList() << true
                                                               << QList<QStringList>() << true;
    }

    void freeItemDiscount()
    {
        QFETCH(QString, access);
        QFETCH(QStringList, answer);
        QFETCH(bool, closeWhileApplying);
        QFETCH(QList<QStringList>, shown);
        QFETCH(bool, endsAtAnswer);
        setRights(access);
        // Holding the flow open gives the test a moment in which the value is being applied,
        // needed for the second press and for closing the keypad. It must be set before the run.
        m_core->holdOpen("change_free_discount_receipt_item");
        DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
        QSignalSpy opens(keypad, &IDialogBinding::openRequested);
        QSignalSpy closes(keypad, &IDialogBinding::closeRequested);
        const QJsonArray uuids = uuidArray({u("i2"), u("i1")});
        // Created by hand because the test has to drive the keypad while the action is pending.
        // The action must stay alive until its future has finished.
        std::unique_ptr<IAction> action(ActionFactory::create("free_discount_item_clicked",
                                                              {{"uuids_array", uuids}, {"menu_price", 30000}},
                                                              m_core, m_bench->env(), m_pages, m_services, m_root));
        QFuture<void> done = action->run();
        QTRY_COMPARE(opens.size(), 1);
        QCOMPARE(keypad->type(), QStringLiteral("free_discount"));
        QCOMPARE(keypad->currentPrice(), 60000); // the first item's base: two at 300.00
        QVERIFY(!keypad->isOnlyPriceInput() && keypad->cash().isEmpty());

        // The comma is a decimal separator: 12,5 becomes 12.50 and reaches the flow as 1250, in
        // the same hundredths as the prices.
        keypad->setCash(QStringLiteral("12,5"));
        emit keypad->accepted();
        emit keypad->accepted(); // a second press while the first applies dispatches nothing
        QTRY_COMPARE(m_core->names(), QStringList{"change_free_discount_receipt_item"});
        QCOMPARE(m_core->argsBesidesOrder("change_free_discount_receipt_item"),
                 (QJsonObject{{"type", "cash"}, {"value", 1250}, {"uuids_array", uuids}}));
        // Closing the keypad now does not end the action. It has to wait for the flow's answer, so
        // that a refusal can still be shown.
        if (closeWhileApplying)
            emit keypad->rejected();
        QVERIFY(!done.isFinished());
        m_core->release("change_free_discount_receipt_item", answer);
        QTRY_COMPARE(m_dialog->shown, shown);
        QCoreApplication::processEvents();
        QCOMPARE(done.isFinished(), endsAtAnswer);
        // After a refusal with the keypad open, a further press must dispatch again, which shows
        // that the guard against double presses was lifted. The second answer is a success and
        // ends the action.
        if (!endsAtAnswer) {
            // The keypad stays with the value for another try.
            emit keypad->accepted();
            QTRY_COMPARE(m_core->names().size(), 2);
            m_core->release("change_free_discount_receipt_item", {});
            QTRY_VERIFY(done.isFinished());
        }
        QVERIFY(!done.isCanceled());
        // The action asks the keypad to close once after a success, be it at the first try or the
        // second, and even if the user had closed it meanwhile. Closed by the user and then
        // refused is the one case with no request.
        QCOMPARE(closes.size(), answer.isEmpty() || !endsAtAnswer ? 1 : 0);
    }

    void freeItemDiscountRights_data()
    {
        // Each row takes away one right and leaves the other, so the message must name the one
        // that is lacking.
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("right");
        QTest::newRow("free discounts not allowed") << rights({{kFreeDiscountRight, 'd'}}) << "Применять свободную скидку";
        QTest::newRow("orders not editable") << rights({{kEditOrderRight, 'd'}}) << "Редактировать заказ";
    }

    void freeItemDiscountRights()
    {
        QFETCH(QString, access);
        QFETCH(QString, right);
        setRights(access);
        QSignalSpy opens(m_menuPage->discountNumpadDialogBinding(), &IDialogBinding::openRequested);
        QVERIFY(run("free_discount_item_clicked", {{"uuids_array", uuidArray({u("i2")})}}));
        QTRY_COMPARE(m_dialog->shown,
                     (QList<QStringList>{{"Недостаточно прав",
                                          QStringLiteral("Требуется разрешение «%1». Обратитесь к администратору.").arg(right),
                                          "error"}}));
        // The rights are checked before the keypad opens, so the user does not type a value that
        // cannot be applied.
        QCOMPARE(opens.size(), 0);
    }

    // A discount the list does not offer is refused with the dialog left open; closing it ends the action.
    void readyItemDiscountNotOffered()
    {
        DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
        QSignalSpy opens(ready, &IDialogBinding::openRequested);
        std::unique_ptr<IAction> action(ActionFactory::create("ready_discount_item_clicked",
                                                              {{"uuids_array", uuidArray({u("i2")})}}, m_core,
                                                              m_bench->env(), m_pages, m_services, m_root));
        QFuture<void> done = action->run();
        QTRY_COMPARE(opens.size(), 1);
        // No menu_price is passed here, yet the price is again 60000, the base of the two units of
        // i2.
        QCOMPARE(ready->currentPrice(), 60000);
        QCOMPARE(ready->model(), m_services.mathCoreService->discountReceiptItemViewModel());
        QVERIFY(m_services.mathCoreService->discountReceiptItemViewModel()->minuteTimer().isActive());
        // Neither 0 nor an unknown id may reach the core. Each attempt gives its own message,
        // hence two equal entries, and the action stays pending for another choice.
        for (const int id : {0, 404})
            emit ready->applyDiscount(id);
        QTRY_COMPARE(m_dialog->shown, (QList<QStringList>{{"Выберите доступную скидку", "", "error"},
                                                          {"Выберите доступную скидку", "", "error"}}));
        QVERIFY(m_core->names().isEmpty());
        QVERIFY(!done.isFinished());
        emit ready->rejected();
        QVERIFY(done.isFinished() && !done.isCanceled());
        // The minute timer of the shared discount list runs while the action needs the list. It is
        // checked after the action is destroyed, as a timer left running would outlive the dialog.
        action.reset();
        QVERIFY(!m_services.mathCoreService->discountReceiptItemViewModel()->minuteTimer().isActive());
    }

    void removeOrder_data()
    {
        // Must come first: it adds the shared rows along with the columns, which the extra row
        // below relies on. That row offers wr9 as a second answer but expects the status question
        // alone, so the cause dialog must never open.
        addRemovalRows("items in work: a reason, then the departments",
                       {"clear_order", "change_receipt_item_in_work", "remove_order"}, "paid order");
        // The in-work question failing ends the action: no later answer clears the order.
        QTest::newRow("in-work question fails") << "o1" << "in-work fails" << QStringList{"accept", "wr9"}
                                                << QStringList{removalQuestion()} << QStringList() << "" << "finished"
                                                << QList<QStringList>{{"*"}};
    }

    void removeOrder()
    {
        QFETCH(QString, order);
        QFETCH(QString, setup);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, dispatched);
        QFETCH(QString, reason);
        QFETCH(QString, end);
        QFETCH(QList<QStringList>, shown);
        prepareRemoval(setup);
        // A failed check inside a helper returns from the helper only, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        m_core->answer("change_receipt_item_in_work", {});
        // The order list works on the order named; the menu page has another one open.
        selectOrder(u("o4"));
        // The questions must appear on the order page, where the action was started, although the
        // menu page has dialogs of its own.
        StatusDialogBinding *question = m_orderPage->statusDialogBinding();
        CauseDialogBinding *cause = m_orderPage->causeDialogBinding();
        QStringList seen;
        QStringList toGive = answers;
        // Takes the next scripted answer for the dialog that has just opened. Once the script runs
        // out it gives "-", which neither dialog reacts to, so an unexpected question stays
        // unanswered.
        const auto give = [this, &toGive](const std::function<void(const QString &)> &how) {
            const QString next = toGive.isEmpty() ? QStringLiteral("-") : toGive.takeFirst();
            // Queued so that the answer arrives after the open signal has been fully handled, as a
            // user's click would. The callable is copied, because the reference would be gone by
            // then.
            QMetaObject::invokeMethod(this, [how, next]() { how(next); }, Qt::QueuedConnection);
        };
        connect(question, &IDialogBinding::openRequested, this, [&]() {
            seen << QStringLiteral("status: ") + question->text();
            // Moving the table away at this moment lets everything before the question succeed and
            // makes the reads after the answer fail.
            if (setup == QLatin1String("in-work fails"))
                exec(QStringLiteral("ALTER TABLE receipt_item RENAME TO receipt_item_away"));
            give([question](const QString &how) {
                if (how == QLatin1String("accept"))
                    emit question->accepted();
                else if (how == QLatin1String("reject"))
                    emit question->rejected();
            });
        });
        connect(cause, &IDialogBinding::openRequested, this, [&]() {
            seen << QStringLiteral("cause");
            give([cause](const QString &how) {
                // Anything other than "reject" and the "-" placeholder is taken as the reason
                // itself, such as wr9.
                if (how == QLatin1String("reject"))
                    emit cause->rejected();
                else if (how != QLatin1String("-"))
                    emit cause->causeClicked(how);
            });
        });
        QSignalSpy menuLocks(m_menuPage, &MenuPage::pageEnabledChanged);
        // A row with an empty order runs the action without the order_uuid key, not with an empty
        // value.
        const QString named = order.isEmpty() ? QString() : u(qPrintable(order));

        QVERIFY(run("remove_order_clicked", order.isEmpty() ? QJsonObject() : QJsonObject{{"order_uuid", named}}));
        QCOMPARE(m_done.isCanceled() ? QStringLiteral("cancelled") : QStringLiteral("finished"), end);
        // The table must be back under its name before checkRemoval looks at the database.
        if (setup == QLatin1String("in-work fails")) {
            // A late reason reaches no action.
            emit cause->causeClicked("wr9");
            QCoreApplication::processEvents();
            exec(QStringLiteral("ALTER TABLE receipt_item_away RENAME TO receipt_item"));
        }
        // Compares the questions in the order they were asked, including the text of the status
        // question.
        QCOMPARE(seen, asked);
        checkRemoval(dispatched, named, reason);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(m_dialog->shown.size(), shown.size());
        // "*" stands for a message whose text is not pinned down; the number of messages is still
        // checked above.
        if (shown.value(0) != QStringList{"*"})
            QCOMPARE(m_dialog->shown, shown);
        QVERIFY(m_orderPage->pageEnabled());
        // Removing an order from the list must not lock the menu page, which shows a different
        // one, o4.
        QCOMPARE(menuLocks.size(), 0);
    }

};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included after the definition; without it the test would not link.
QTEST_MAIN(TestItemActions)
#include "tst_itemactions.moc"

/*
 * Drives order-level actions by name, such as clear_order_clicked, and checks which flows reach
 * m_core, with which arguments, what the database then holds and which dialogs appear. Most tests
 * follow one path: adjust rights, rows or canned answers, attach a CauseWaiter and signal spies,
 * run the action, then compare the outcome with what was recorded. Tests that must look at an
 * action midway create it through ActionFactory, keep its future, and let a held flow go with
 * release(). The waiter, the spies and the held flows have to be in place before the action
 * starts, because a spy records only what is emitted after its construction.
 */
#include "actionbench.h"
#include "models/discountdialogmodel.h"
#include "actions/freediscountreceiptaction.h"

#include <QSignalSpy>
#include <QtTest>

using TestSupport::rights;

namespace {

// Passed to rights() with a letter that changes how the edit check goes: 'd' ends it with an error
// dialog and no flow, while 'i' leads to requestAccess, which the PIN tests answer with reject.
constexpr int kEditOrderRight = 9;

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus _data.
// Renaming one of a pair without the other leaves its QFETCH calls without their columns.
class TestOrderActions : public TestSupport::ActionTestBase
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every data row, not once per class, so setUp
    // and tearDown enclose each row separately.
    void init() { setUp(WithClientPage); }
    void cleanup() { tearDown(); }

    // The edit check, step by step, seen through the simplest action.
    void editCheckRunsItsStepsInOrder_data()
    {
        // Column names and types must match the QFETCH calls in the test, since they are looked up
        // by name at run time. The order is a short name that u() turns into a uuid, answers feed
        // the waiter, and each inner list of shown is one dialog as title, text and type.
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("dispatched");
        QTest::addColumn<QList<QStringList>>("shown");

        // The permissive baseline: rights() without overrides lets the "allowed" row through, and
        // rows that test a refusal override a single right.
        const QString all = rights();
        QTest::newRow("allowed") << "o1" << all << false << QStringList() << QStringList()
                                 << QStringList{"change_parameters_order_flow"} << QList<QStringList>();
        QTest::newRow("right refused") << "o1" << rights({{kEditOrderRight, 'd'}}) << false << QStringList()
                                       << QStringList() << QStringList()
                                       << QList<QStringList>{{"Недостаточно прав", "", "error"}};
        QTest::newRow("paid order") << "o2" << all << false << QStringList() << QStringList() << QStringList()
                                    << QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}};
        // Declining the question is a silent end: no flow is dispatched and no error dialog is
        // shown, unlike a missing right.
        QTest::newRow("printed pre-check declined") << "o1" << all << true << QStringList{"reject"}
                                                    << QStringList{"status: Предчек распечатан"} << QStringList()
                                                    << QList<QStringList>();
        // Both flows are expected in this order: the pre-check is cancelled first and the order is
        // changed after it, within one click.
        QTest::newRow("printed pre-check cancelled first")
            << "o1" << all << true << QStringList{"accept"} << QStringList{"status: Предчек распечатан"}
            << QStringList{"cancel_precheck", "change_parameters_order_flow"} << QList<QStringList>();
        // Going on needs the right; refused, it is no consent.
        QTest::newRow("printed pre-check, going on refused")
            << "o1" << rights({{15, 'i'}}) << true << QStringList{"accept"} << QStringList{"status: Предчек распечатан"}
            << QStringList() << QList<QStringList>{{"Недостаточно прав", "", "error"}};
    }

    // Runs change_parameter_order_clicked against each row. The action is given arguments it must
    // not pass on, so the test also pins down which order is changed: the selected one, not the
    // one named by the caller.
    void editCheckRunsItsStepsInOrder()
    {
        QFETCH(QString, order);
        QFETCH(QString, access);
        QFETCH(bool, printed);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, dispatched);
        QFETCH(QList<QStringList>, shown);
        // The update names o1 outright, so a row with printed set has to use o1 as its order.
        if (printed)
            exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        selectOrder(u(qPrintable(order)));
        setRights(access);
        // The waiter answers while run() is in progress, so it must exist before the call. Its
        // asked list then tells which questions came up, and in which order.
        TestSupport::CauseWaiter waiter(m_menuPage, answers);
        QSignalSpy disabled(m_menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::disabledWidget);
        QSignalSpy enabled(m_menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::enabledWidget);

        // Only the table and the comment reach the flow: not another order, its status or its client.
        QVERIFY(run("change_parameter_order_clicked",
                    {{"comment", "у окна"}, {"clear_comment", false}, {"order_uuid", u("o2")}, {"order_status", "done"},
                     {"client_uuid", "c-other"}}));
        // Refused and declined rows also end as "finished": a failed edit check is a normal end of
        // the action, not a cancellation.
        QCOMPARE(outcome(), QStringLiteral("finished"));
        QCOMPARE(waiter.asked, asked);
        QCOMPARE(m_core->names(), dispatched);
        QTRY_COMPARE(m_dialog->shown, shown);
        // The panel is held only while the flow runs, and let go every time.
        QCOMPARE(disabled.size(), dispatched.isEmpty() ? 0 : 1);
        // One pair of signals covers the whole run, not each flow. With the printed pre-check
        // accepted, two flows are dispatched, yet disabled and enabled are each emitted once; with
        // nothing dispatched both counts are 0.
        QCOMPARE(enabled.size(), disabled.size());
        if (dispatched.contains("change_parameters_order_flow")) {
            // Five arguments went in and three come out: order_status and client_uuid are dropped,
            // and the order_uuid of o2 gives way to that of the selected order.
            QCOMPARE(m_core->args("change_parameters_order_flow"),
                     (QJsonObject{{"comment", "у окна"}, {"clear_comment", false}, {"order_uuid", u(qPrintable(order))}}));
            QCOMPARE(value(QStringLiteral("SELECT comment FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toString(),
                     QStringLiteral("у окна"));
            // The expression yields 1 for either form of "no client", NULL or an empty string,
            // which shows that c-other was not written to the order.
            QCOMPARE(value(QStringLiteral("SELECT client_uuid IS NULL OR client_uuid = '' FROM `order` WHERE uuid = '%1'")
                               .arg(u("o1"))).toInt(), 1);
        }
        if (dispatched.contains("cancel_precheck")) {
            QCOMPARE(m_core->args("cancel_precheck"), (QJsonObject{{"order_uuid", u("o1")}}));
            QCOMPARE(value(QStringLiteral("SELECT is_printed_predcheck FROM `order` WHERE uuid = '%1'").arg(u("o1"))).toInt(), 0);
        }
    }

    // With the edit right set to 'i' the check asks for access, and the test dismisses that
    // request. The action must then finish without a flow, without an error dialog and with the
    // page enabled again.
    void pinRequestDismissedEndsSilently()
    {
        setRights(rights({{kEditOrderRight, 'i'}}));
        // Queued, so that reject runs from the event loop after requestAccess has returned, and
        // not inside the emission while the requester is still in the middle of asking.
        connect(m_access, &UserAccessService::requestAccess, m_access, &UserAccessService::reject,
                Qt::QueuedConnection);
        QVERIFY(run("cancel_discount_receipt_clicked"));
        QCOMPARE(outcome(), QStringLiteral("finished"));
        QVERIFY(m_core->names().isEmpty());
        // Lets events that are already queued run first, so a dialog posted late would still be
        // seen by the next check.
        QCoreApplication::processEvents();
        QVERIFY(m_dialog->shown.isEmpty());
        QVERIFY(m_menuPage->isPageEnabled());
    }

    void clearOrder_data()
    {
        QTest::addColumn<bool>("allOutOfWork");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("dispatched");
        QTest::addColumn<int>("itemsLeft");

        QTest::newRow("nothing in work: cleared at once") << true << QStringList() << QStringList{"clear_order"} << 0;
        // Out-of-work quantities (1 + 1 + 1 + 2) would cover the count of five lines; the item in work
        // still needs a reason.
        QTest::newRow("an item in work: reason, then the departments")
            << false << QStringList{"wr9"} << QStringList{"clear_order", "change_receipt_item_in_work"} << 0;
        // Dismissing the reason dialog leaves the order as it was: no flow runs and all five lines
        // remain.
        QTest::newRow("reason dialog dismissed") << false << QStringList{"reject"} << QStringList() << 5;
    }

    // Clears the selected order with and without items in work. Only the flag in_work decides
    // whether a reason is asked for, and the reason then has to appear in the arguments of
    // clear_order.
    void clearOrder()
    {
        QFETCH(bool, allOutOfWork);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, dispatched);
        QFETCH(int, itemsLeft);
        if (allOutOfWork)
            exec(QStringLiteral("UPDATE receipt_item SET in_work = 0"));
        TestSupport::CauseWaiter waiter(m_menuPage, answers);
        QSignalSpy enabled(m_menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::enabledWidget);
        QSignalSpy closed(m_menuPage->causeDialogBinding(), &IDialogBinding::closeRequested);

        QVERIFY(run("clear_order_clicked"));
        QCOMPARE(outcome(), QStringLiteral("finished"));
        // Derived from allOutOfWork rather than from the answers, because the dismissed row is
        // asked for a cause as well.
        QCOMPARE(waiter.asked, allOutOfWork ? QStringList() : QStringList{"cause"});
        QCOMPARE(m_core->names(), dispatched);
        if (!dispatched.isEmpty()) {
            // reason_uuid is absent, not empty, when no reason was asked for; the comparison of
            // whole objects would fail on an extra key.
            QJsonObject expected{{"uuid", u("o1")}};
            if (!allOutOfWork)
                expected.insert("reason_uuid", "wr9");
            QCOMPARE(m_core->args("clear_order"), expected);
        }
        // The second flow tells of the items in work, and the reason dialog is closed exactly once
        // in that row.
        if (dispatched.contains("change_receipt_item_in_work")) {
            QCOMPARE(m_core->args("change_receipt_item_in_work"), (QJsonObject{{"uuid", u("o1")}}));
            QCOMPARE(closed.size(), 1);
        }
        // Lines with deleted_at set count as gone, so the check holds whether a line is marked as
        // deleted or its row is removed.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid "
                                      "WHERE r.order_uuid = '%1' AND ri.deleted_at IS NULL").arg(u("o1"))).toInt(),
                 itemsLeft);
        // The panel is released once in every row, including the dismissed one where no flow was
        // dispatched.
        QCOMPARE(enabled.size(), 1);
        QVERIFY(m_dialog->shown.isEmpty());
    }

    void clearOrderShowsAFailedClear()
    {
        // Makes the flow reply with a title and a text, which must come back as an error dialog.
        // The follow-up change_receipt_item_in_work must not be sent after a failed clear, and the
        // panel must still be released.
        m_core->answer("clear_order", {"Невозможно очистить заказ", "Заказ оплачен"});
        TestSupport::CauseWaiter waiter(m_menuPage, {"wr9"});
        QSignalSpy enabled(m_menuPage->orderItemWidgetBinding(), &OrderItemWidgetBinding::enabledWidget);
        QVERIFY(run("clear_order_clicked"));
        QCOMPARE(m_core->names(), QStringList{"clear_order"});
        QTRY_COMPARE(m_dialog->shown, (QList<QStringList>{{"Невозможно очистить заказ", "Заказ оплачен", "error"}}));
        QCOMPARE(enabled.size(), 1);
    }

    // Another action's reason dialog answering reaches no action that did not open it.
    void actionDestroyedWhileAskingEndsItsFuture()
    {
        // The "-" entry leaves the question open here: asked already holds "cause" while the
        // future is still unfinished.
        TestSupport::CauseWaiter waiter(m_menuPage, {"-"});
        // Created directly and held in a unique_ptr, because the test has to destroy the action
        // while its dialog is waiting.
        std::unique_ptr<IAction> action(ActionFactory::create("clear_order_clicked", {}, m_core, m_bench->env(),
                                                              m_pages, m_services, m_root));
        QFuture<void> done = action->run();
        QTRY_COMPARE(waiter.asked, QStringList{"cause"});
        QVERIFY(!done.isFinished());
        action.reset();
        // Destroying the action must end the future, or whoever waits on it would wait forever. It
        // ends as cancelled, which sets it apart from an action that ran to its end.
        QVERIFY(done.isFinished() && done.isCanceled());
        // Both possible answers arrive after the action is gone. A connection that outlived it
        // would react here, and clear_order would show up in names().
        emit m_menuPage->causeDialogBinding()->causeClicked("wr9");
        emit m_menuPage->causeDialogBinding()->rejected();
        QCoreApplication::processEvents();
        QVERIFY(m_core->names().isEmpty());
    }

    // The columns come from addRemovalRows, since none are added here, so it has to be called
    // before the extra row. In that row "accept" answers the pre-check question and "reject" the
    // removal question: cancel_precheck has already run, remove_order never does, and the action
    // ends as "cancelled".
    void removeOrderMenu_data()
    {
        addRemovalRows("items in work need a reason", {"clear_order", "remove_order"}, "named order paid");
        // The confirmation's answer is not the answer to the action's own question.
        QTest::newRow("printed pre-check confirmed first")
            << "o1" << "printed" << QStringList{"accept", "reject"}
            << QStringList{"status: Предчек распечатан", removalQuestion()} << QStringList{"cancel_precheck"} << ""
            << "cancelled" << QList<QStringList>();
    }

    void removeOrderMenu()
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
        // A failed check inside a helper returns only from the helper, so the test has to stop
        // itself before it goes on with a half-prepared order. The same holds after checkRemoval.
        if (QTest::currentTestFailed())
            return;
        selectOrder(u("o1")); // the selected order as the flows leave it
        TestSupport::CauseWaiter waiter(m_menuPage, answers);
        QSignalSpy ended(m_menuPage, &MenuPage::ordersEnded);
        // An empty order column means the action is run without order_uuid at all, not with an
        // empty one.
        const QString named = order.isEmpty() ? QString() : u(qPrintable(order));

        QVERIFY(run("remove_order_menu_clicked", order.isEmpty() ? QJsonObject() : QJsonObject{{"order_uuid", named}}));
        QCOMPARE(outcome(), end);
        QCOMPARE(waiter.asked, asked);
        checkRemoval(dispatched, named, reason);
        if (QTest::currentTestFailed())
            return;
        // ordersEnded goes with the removal itself: a run that stops earlier, even after
        // cancel_precheck, must not emit it.
        QCOMPARE(ended.size(), dispatched.contains("remove_order") ? 1 : 0);
        QTRY_COMPARE(m_dialog->shown, shown);
        QVERIFY(m_menuPage->isPageEnabled());
    }

    void cancelReceiptDiscountLocksThePageWhileTheFlowRuns_data()
    {
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("removed") << QStringList() << QList<QStringList>();
        QTest::newRow("refused by the flow")
            << QStringList{"Невозможно отменить скидку", "Скидка клиента"}
            << QList<QStringList>{{"Невозможно отменить скидку", "Скидка клиента", "error"}};
    }

    void cancelReceiptDiscountLocksThePageWhileTheFlowRuns()
    {
        QFETCH(QStringList, answer);
        QFETCH(QList<QStringList>, shown);
        // Keeps the flow unanswered until release(), which gives the test a moment in which the
        // page can be seen locked.
        m_core->holdOpen("undo_discount_receipt");
        QSignalSpy locks(m_menuPage, &MenuPage::pageEnabledChanged);
        std::unique_ptr<IAction> action(ActionFactory::create("cancel_discount_receipt_clicked", {{"ignored", 1}},
                                                              m_core, m_bench->env(), m_pages, m_services, m_root));
        QFuture<void> done = action->run();
        QTRY_COMPARE(m_core->names(), QStringList{"undo_discount_receipt"});
        // The "ignored" argument given to the action must not reach the flow, which gets nothing
        // besides the order.
        QCOMPARE(m_core->argsBesidesOrder("undo_discount_receipt"), QJsonObject());
        QCOMPARE(m_core->orderOf("undo_discount_receipt"), m_bench->env()->order.get().uuid());
        QVERIFY(!m_menuPage->isPageEnabled());
        m_core->release("undo_discount_receipt", answer);
        QTRY_VERIFY(done.isFinished());
        QVERIFY(!done.isCanceled());
        QVERIFY(m_menuPage->isPageEnabled());
        // Exactly two changes, one lock and one unlock, whether the flow succeeds or refuses.
        QCOMPARE(locks.size(), 2);
        QTRY_COMPARE(m_dialog->shown, shown);
    }

    // Cash is expected in hundredths and percent as typed: "1,05" becomes 105 and "7" becomes 700,
    // while "15" as a percent stays 15. Comma and point both separate the fraction, a trailing
    // comma is accepted, and text that is no number gives 0 rather than an error.
    void freeDiscountText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("roubles with a comma") << "1,05" << false << QJsonObject{{"type", "cash"}, {"value", 105}};
        QTest::newRow("kopecks only") << "0,53" << false << QJsonObject{{"type", "cash"}, {"value", 53}};
        QTest::newRow("whole roubles") << "7" << false << QJsonObject{{"type", "cash"}, {"value", 700}};
        QTest::newRow("zero with its comma") << "0," << false << QJsonObject{{"type", "cash"}, {"value", 0}};
        QTest::newRow("largest amount") << "999999.99" << false << QJsonObject{{"type", "cash"}, {"value", 99999999}};
        QTest::newRow("percent") << "15" << true << QJsonObject{{"type", "percent"}, {"value", 15}};
        QTest::newRow("not a number") << "abc" << false << QJsonObject{{"type", "cash"}, {"value", 0}};
    }

    void freeDiscountText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, percent);
        QFETCH(QJsonObject, args);
        QCOMPARE(FreeDiscountReceiptAction::discountArgs(typed, percent), args);
    }

    void freeReceiptDiscount_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QStringList>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("applied") << rights() << QStringList() << true << QList<QStringList>();
        QTest::newRow("refused by the flow")
            << rights() << QStringList{"Скидка не применяется ни к одной позиции чека", ""} << true
            << QList<QStringList>{{"Скидка не применяется ни к одной позиции чека", "", "error"}};
        QTest::newRow("free discounts not allowed") << rights({{26, 'd'}}) << QStringList() << false
                                                    << QList<QStringList>{{"Недостаточно прав", "", "error"}};
    }

    // Follows the numpad dialog from opening to closing while the flow is held open, so the second
    // press and the early rejection both happen before the flow has replied.
    void freeReceiptDiscount()
    {
        QFETCH(QString, access);
        QFETCH(QStringList, answer);
        QFETCH(bool, opened);
        QFETCH(QList<QStringList>, shown);
        setRights(access);
        m_core->holdOpen("change_free_discount_receipt");
        DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
        QSignalSpy opens(numpad, &IDialogBinding::openRequested);
        QSignalSpy closes(numpad, &IDialogBinding::closeRequested);
        QSignalSpy billLoaded(m_menuPage->billOverview(), &OrderBillOverview::changed);
        // The bill is loaded and awaited before the action is created, so the price expected on
        // the numpad below does not race with the load.
        m_menuPage->billOverview()->update();
        QTRY_VERIFY(billLoaded.size() > 0);

        std::unique_ptr<IAction> action(ActionFactory::create("free_discount_receipt_clicked", {}, m_core,
                                                              m_bench->env(), m_pages, m_services, m_root));
        QFuture<void> done = action->run();
        // Without the right the action ends before the dialog opens, so the remaining steps do not
        // apply to this row.
        if (!opened) {
            QTRY_VERIFY(done.isFinished());
            QCOMPARE(opens.size(), 0);
            QTRY_COMPARE(m_dialog->shown, shown);
            return;
        }
        QTRY_COMPARE(opens.size(), 1);
        QCOMPARE(numpad->type(), QStringLiteral("free_discount"));
        QCOMPARE(numpad->title(), QStringLiteral("Свободная скидка"));
        QCOMPARE(numpad->currentPrice(), 180000); // the five live items of o1
        QVERIFY(!numpad->isOnlyPriceInput());

        // A single digit after the comma counts tens of kopecks: "150,5" is 150.50 and must arrive
        // as 15050.
        numpad->setCash(QStringLiteral("150,5"));
        emit numpad->accepted();
        emit numpad->accepted(); // a second press while the first applies dispatches nothing
        QTRY_COMPARE(m_core->names(), QStringList{"change_free_discount_receipt"});
        QCOMPARE(m_core->argsBesidesOrder("change_free_discount_receipt"), (QJsonObject{{"type", "cash"}, {"value", 15050}}));
        QCOMPARE(m_core->orderOf("change_free_discount_receipt"), m_bench->env()->order.get().uuid());
        emit numpad->rejected(); // closing the dialog meanwhile does not hide the outcome
        QVERIFY(!done.isFinished());
        m_core->release("change_free_discount_receipt", answer);
        QTRY_VERIFY(done.isFinished());
        QVERIFY(!done.isCanceled());
        // The dialog goes with the action, on success as on failure.
        QTRY_COMPARE(closes.size(), 1);
        QTRY_COMPARE(m_dialog->shown, shown);
        // Checked again after the release, because a press that had merely been postponed would be
        // dispatched only now.
        QCOMPARE(m_core->names().size(), 1);
    }

    // A dismissed PIN request when applying dispatches nothing and leaves the dialog to the waiter.
    void freeReceiptDiscountPinDismissed()
    {
        DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
        QSignalSpy opens(numpad, &IDialogBinding::openRequested);
        std::unique_ptr<IAction> action(ActionFactory::create("free_discount_receipt_clicked", {}, m_core,
                                                              m_bench->env(), m_pages, m_services, m_root));
        QFuture<void> done = action->run();
        QTRY_COMPARE(opens.size(), 1);
        // The right is changed only once the dialog is open, so it is the check made on applying
        // that meets it, not the one made on opening.
        setRights(rights({{kEditOrderRight, 'i'}}));
        connect(m_access, &UserAccessService::requestAccess, m_access, &UserAccessService::reject,
                Qt::QueuedConnection);
        numpad->setCash(QStringLiteral("10"));
        emit numpad->accepted();
        // A fixed wait, because success here means that nothing happens and there is no signal to
        // wait for.
        QTest::qWait(50);
        QVERIFY(m_core->names().isEmpty());
        QVERIFY(!done.isFinished());
        emit numpad->rejected();
        // Checked without polling: the future has to finish within the rejected signal, and as a
        // normal end rather than a cancellation.
        QVERIFY(done.isFinished() && !done.isCanceled());
        QVERIFY(m_dialog->shown.isEmpty());
    }

    void readyReceiptDiscount_data()
    {
        QTest::addColumn<int>("discountId");
        QTest::addColumn<QStringList>("dispatched");
        QTest::addColumn<QList<QStringList>>("shown");
        QTest::newRow("chosen") << 5 << QStringList{"change_discount_receipt"} << QList<QStringList>();
        QTest::newRow("none chosen") << 0 << QStringList()
                                     << QList<QStringList>{{"Не выбрана скидка", "Выберите скидку", "error"}};
    }

    // Opens the list of ready discounts and applies one by id. An id of 0 counts as no choice and
    // gives an error without a flow, but the dialog closes in both rows.
    void readyReceiptDiscount()
    {
        QFETCH(int, discountId);
        QFETCH(QStringList, dispatched);
        QFETCH(QList<QStringList>, shown);
        m_core->answer("change_discount_receipt", {});
        DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
        DiscountReceiptViewModel *discounts = m_services.mathCoreService->discountReceiptViewModel();
        QSignalSpy opens(ready, &IDialogBinding::openRequested);
        QSignalSpy closes(ready, &IDialogBinding::closeRequested);
        // The open dialog lists the receipt discounts, filtered again at every minute while it is open.
        bool listedAndTimed = false;
        // This direct connection runs during openRequested itself, so it captures whether the
        // model and the timer were already set up at the moment of opening.
        connect(ready, &IDialogBinding::openRequested, this, [&listedAndTimed, ready, discounts]() {
            listedAndTimed = ready->model() == discounts && discounts->minuteTimer().isActive();
        });
        // Queued, so the choice is made after openRequested has returned and its other receivers
        // have run, as a choice in an open dialog would be.
        connect(ready, &IDialogBinding::openRequested, this,
                [ready, discountId]() { emit ready->applyDiscount(discountId); }, Qt::QueuedConnection);
        QVERIFY(run("ready_discount_receipt_clicked"));
        QCOMPARE(outcome(), QStringLiteral("finished"));
        QCOMPARE(opens.size(), 1);
        QVERIFY(listedAndTimed);
        // The minute timer has to stop again after the dialog is done, or the list would go on
        // being filtered with nobody looking at it.
        QTRY_VERIFY(!discounts->minuteTimer().isActive());
        QCOMPARE(m_core->names(), dispatched);
        if (!dispatched.isEmpty())
            QCOMPARE(m_core->argsBesidesOrder("change_discount_receipt"), (QJsonObject{{"id", discountId}}));
        QTRY_COMPARE(closes.size(), 1);
        QTRY_COMPARE(m_dialog->shown, shown);
    }

    void changeClient_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("previousClient");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QStringList>("dispatched");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<QStringList>>("shown");
        // The whole change of client is one flow on the order the action was made on.
        QTest::newRow("attach to an order without a client")
            << "o1" << "" << QJsonObject{{"client_uuid", "c7"}} << QStringList{"change_order_client"} << 1
            << QList<QStringList>();
        // Detaching sends the same flow as attaching but emits no clientSelected, hence the 0.
        QTest::newRow("detach") << "o1" << "c5" << QJsonObject{{"un_pin_client", true}}
                                << QStringList{"change_order_client"} << 0 << QList<QStringList>();
        // No client discount lands on a paid order.
        QTest::newRow("paid order") << "o2" << "" << QJsonObject{{"client_uuid", "c7"}} << QStringList() << 0
                                    << QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}};
    }

    void changeClient()
    {
        QFETCH(QString, order);
        QFETCH(QString, previousClient);
        QFETCH(QJsonObject, args);
        QFETCH(QStringList, dispatched);
        QFETCH(int, selected);
        QFETCH(QList<QStringList>, shown);
        // The previous client is written to o1 outright, so only rows on that order can set one.
        if (!previousClient.isEmpty())
            exec(QStringLiteral("UPDATE `order` SET client_uuid = '%1' WHERE uuid = '%2'").arg(previousClient, u("o1")));
        selectOrder(u(qPrintable(order)));
        m_core->answer("change_order_client", {});
        QSignalSpy clientSelected(m_clientPage, &ClientPage::clientSelected);
        QSignalSpy locks(m_clientPage, &ClientPage::pageEnabledChanged);

        QVERIFY(run("change_client_action", args));
        QCOMPARE(outcome(), QStringLiteral("finished"));
        QCOMPARE(m_core->names(), dispatched);
        if (!dispatched.isEmpty()) {
            // The flow gets the action's own arguments plus the selected order, so the detach row
            // expects un_pin_client together with the order_uuid of o1.
            QJsonObject parameters = args;
            parameters.insert("order_uuid", u(qPrintable(order)));
            QCOMPARE(m_core->args("change_order_client"), parameters);
        }
        QCOMPARE(clientSelected.size(), selected);
        QVERIFY(m_clientPage->isPageEnabled());
        // The client page is locked and unlocked in the paid order row too, although no flow is
        // dispatched there.
        QCOMPARE(locks.size(), 2);
        QTRY_COMPARE(m_dialog->shown, shown);
    }

};

// QTEST_MAIN supplies main() for this class. The moc output has to be included after it, because a
// Q_OBJECT class defined in a .cpp file has no header through which its generated code could see
// the definition.
QTEST_MAIN(TestOrderActions)
#include "tst_orderactions.moc"

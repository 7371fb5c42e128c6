#include "actionbench.h"
#include "actions/ieditorderaction.h"
#include "flows/flowfactory.h"
#include "flows/iflow.h"
#include "heldpool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <QDeadlineTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using TestSupport::CoreTaps;
using TestSupport::rights;

namespace {

constexpr int kEditOrderRight = 9;
constexpr int kEditMenuRight = 18;
// The manager's, who holds every right.
const QString kManagerPin = QStringLiteral("3333");

// The check's own pool, where the edits' rights and rules are judged.
struct EditCheck : IEditOrderAction
{
    using IEditOrderAction::checkThreads;
};

// Lets the work under way go as far as it goes without the waiter: until the application's pool and the edit
// check's pool have been idle and the loop has had nothing to do for a few turns (bounded). `asking` edit checks
// wait on the check's pool for the waiter's answer to their question.
void settleBothPools(const std::function<int()> &asking)
{
    QDeadlineTimer bound(20000);
    for (int quiet = 0; quiet < 5 && !bound.hasExpired();) {
        const bool busy = QThreadPool::globalInstance()->activeThreadCount() > 0
                          || EditCheck::checkThreads()->activeThreadCount() > asking();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        quiet = busy ? 0 : quiet + 1;
    }
}

// The menu page's dialogs as its view shows them, one at a time: each opening is noted with what it asks, and the
// dialog last opened and not closed since is the one on screen. On a later turn the waiter cancels it, as he would
// on finding it over the order list, so that no action waits on it for good; the next opening may be answered
// otherwise, as the test says. Told to hold his answers, the waiter answers only when the test says.
class PageDialogs : public QObject
{
public:
    explicit PageDialogs(MenuPage *page)
    {
        DiscountNumpadDialogBinding *keypad = page->discountNumpadDialogBinding();
        note(keypad, [keypad]() { return QStringLiteral("keypad ") + keypad->title(); });
        note(page->causeDialogBinding(), []() { return QStringLiteral("reason"); });
        StatusDialogBinding *status = page->statusDialogBinding();
        note(status, [status]() { return QStringLiteral("question ") + status->text(); });
        note(page->discountReadyDialogBinding(), []() { return QStringLiteral("ready discounts"); });
        note(page->modDialogBinding(), []() { return QStringLiteral("modifiers"); });
        note(page->textAreaDialogBinding(), []() { return QStringLiteral("comment"); });
    }

    // The next dialog that opens is answered by `answer` instead of a cancel.
    void answerNext(std::function<void(IDialogBinding *)> answer) { m_next = std::move(answer); }
    void holdAnswers() { m_holding = true; }
    // The waiter cancels every dialog that opens from now on.
    void cancelFromNowOn() { m_holding = false; }
    // From now on the page is not the waiter's: what opens is noted apart.
    void pageGone() { m_gone = true; }

    // The waiter answers the dialog on screen, if one is: a keypad gets 10,00, a reason the first one, a comment
    // its text; the question and the modifiers are accepted as they stand, and the ready discounts, which this
    // point does not offer, are closed.
    void answerTheDialogOnScreen()
    {
        IDialogBinding *shown = std::exchange(m_onScreen, nullptr);
        if (!shown)
            return;
        answered << m_onScreenAsked;
        if (auto *keypad = qobject_cast<DiscountNumpadDialogBinding *>(shown)) {
            keypad->setCash(QStringLiteral("10,00"));
            emit keypad->accepted();
        } else if (auto *reasons = qobject_cast<CauseDialogBinding *>(shown)) {
            emit reasons->causeClicked(QStringLiteral("wr9"));
        } else if (auto *comment = qobject_cast<TextAreaDialogBinding *>(shown)) {
            comment->setText(QStringLiteral("нет в наличии"));
            emit comment->accepted();
        } else if (qobject_cast<DiscountReadyDialogBinding *>(shown)) {
            emit shown->rejected();
        } else {
            emit shown->accepted();
        }
    }
    // An edit's check waits for the answer to the question on screen.
    int questionsOnScreen() const { return qobject_cast<StatusDialogBinding *>(m_onScreen.data()) ? 1 : 0; }

    QStringList asked;
    QStringList askedOverAnotherPage;
    QStringList answered;

private:
    void note(IDialogBinding *binding, std::function<QString()> question)
    {
        connect(binding, &IDialogBinding::openRequested, this, [this, binding, question]() {
            const QString text = question();
            asked << text;
            if (m_gone)
                askedOverAnotherPage << text;
            m_onScreen = binding;
            m_onScreenAsked = text;
            if (m_holding)
                return;
            std::function<void(IDialogBinding *)> answer = std::exchange(m_next, {});
            QMetaObject::invokeMethod(
                this,
                [binding, answer]() {
                    if (answer)
                        answer(binding);
                    else
                        emit binding->rejected();
                },
                Qt::QueuedConnection);
        });
        connect(binding, &IDialogBinding::closeRequested, this, [this, binding]() {
            if (m_onScreen == binding)
                m_onScreen = nullptr;
        });
    }

    std::function<void(IDialogBinding *)> m_next;
    QPointer<IDialogBinding> m_onScreen;
    QString m_onScreenAsked;
    bool m_holding = false;
    bool m_gone = false;
};

} // namespace

// The actions of the menu page that open one of the page's dialogs after a step that takes its time: the
// rights check (which may wait for another employee's PIN) or a read on the pool. The waiter leaves the page
// (the header's back arrow, another page shown over it) while that step is still running, and the step ends
// afterwards. Over the open order o1 of the point database: i1 (in work), i2, i17 on its first receipt.
class TestPageLeftActions : public TestSupport::ActionTestBase
{
    Q_OBJECT

private:
    // A manager who confirms with his PIN what the waiter may not do alone.
    void addManager()
    {
        QVERIFY(m_bench->fixture().insert("user_general", {{"id", 3}, {"firstname", "Олег"}, {"lastname", "Сидоров"},
                                                           {"pin", kManagerPin}, {"access", rights()},
                                                           {"is_active", 1}, {"updated_at", 1}}));
        m_bench->env()->userModel.update(QString());
        QTRY_VERIFY_WITH_TIMEOUT(m_bench->env()->userModel.userByPin(kManagerPin).isValid(), 20000);
    }

    // The line i30 of a dish with a sauce to choose (menu 23, recipe 54), whose modifiers the waiter opened
    // once already and closed: the page's choices hold that line's rows.
    void addLineWithASauce()
    {
        const TestSupport::OrderFixture &fixture = m_bench->fixture();
        const QString created = TestSupport::OrderFixture::at(QStringLiteral("00:00"));
        QVERIFY(fixture.insert("nomenclature", {{"id", 203}, {"uuid", "n203"}, {"name", "Товар"}, {"type", "goods"},
                                                {"sale_specification", "simple"}, {"created_at", created},
                                                {"updated_at", created}}));
        QVERIFY(fixture.insert("nomenclature", {{"id", 211}, {"uuid", "n211"}, {"name", "Соус"}, {"type", "goods"},
                                                {"sale_specification", "simple"}, {"created_at", created},
                                                {"updated_at", created}}));
        QVERIFY(fixture.insert("menu", {{"id", 23}, {"uuid", "m23"}, {"name", "Позиция 23"}, {"nomenclature_id", 203},
                                        {"price", 15000}, {"is_bulk", 0}, {"is_active", 1}, {"is_free_price", 0},
                                        {"sort_position", 0}, {"created_at", created}, {"updated_at", created}}));
        QVERIFY(fixture.insert("recipe", {{"id", 54}, {"uuid", "re54"}, {"name", "Рецепт 54"}, {"nomenclature_id", 203},
                                          {"price", 0}, {"quantity_in", 0}, {"is_active", 1}, {"created_at", created}}));
        QVERIFY(fixture.insert("recipe_change", {{"id", 1}, {"uuid", "rcg1"}, {"name", "Соус"}, {"type", "add"},
                                                 {"is_to_all", 0}, {"is_active", 1}, {"is_required", 0},
                                                 {"is_multiple", 0}}));
        QVERIFY(fixture.insert("recipe_change_to", {{"id", 11}, {"recipe_change_id", 1}, {"nomenclature_id", 211},
                                                    {"price", 3000}, {"is_active", 1}, {"by_writeoff", 0},
                                                    {"sort_position", 1}}));
        QVERIFY(fixture.insert("menu_group_rule", {{"uuid", "mgr-m23"}, {"owner_type", "recipe_change"},
                                                   {"owner_uuid", "rcg1"}, {"menu_uuid", "m23"}, {"is_include", 1}}));
        QVERIFY(fixture.addItem(u("i30"), u("r1"), {{"menu_id", 23}, {"recipe_id", 54}, {"menu_price", 15000},
                                                    {"price", 15000}, {"quantity", 1}, {"total", 15000},
                                                    {"created_at", TestSupport::OrderFixture::at(QStringLiteral("10:40"))}}));
        AppEnv *env = m_bench->env();
        for (EntityModel *list : std::initializer_list<EntityModel *>{&env->menuModel, &env->recipeModel,
                                                                      &env->recipeChangeModel, &env->recipeChangeToModel}) {
            const QFuture<void> loaded = list->update();
            QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 20000);
        }
        PageDialogs closed(m_menuPage);
        QVERIFY(run("change_recipe_change_clicked", {{"uuid", u("i30")}, {"menu_id", 23}, {"recipe_id", 54}}));
        QCOMPARE(closed.asked, QStringList{"modifiers"});
        QCOMPARE(m_menuPage->recipeChangeViewModel()->rowCount(), 1);
    }

    // The line i31 of another dish with a choice of cheese (menu 24, recipe 55), the cheese chosen.
    void addLineWithCheese()
    {
        const TestSupport::OrderFixture &fixture = m_bench->fixture();
        const QString created = TestSupport::OrderFixture::at(QStringLiteral("00:00"));
        QVERIFY(fixture.insert("nomenclature", {{"id", 204}, {"uuid", "n204"}, {"name", "Товар"}, {"type", "goods"},
                                                {"sale_specification", "simple"}, {"created_at", created},
                                                {"updated_at", created}}));
        QVERIFY(fixture.insert("nomenclature", {{"id", 212}, {"uuid", "n212"}, {"name", "Сыр"}, {"type", "goods"},
                                                {"sale_specification", "simple"}, {"created_at", created},
                                                {"updated_at", created}}));
        QVERIFY(fixture.insert("menu", {{"id", 24}, {"uuid", "m24"}, {"name", "Позиция 24"}, {"nomenclature_id", 204},
                                        {"price", 18000}, {"is_bulk", 0}, {"is_active", 1}, {"is_free_price", 0},
                                        {"sort_position", 0}, {"created_at", created}, {"updated_at", created}}));
        QVERIFY(fixture.insert("recipe", {{"id", 55}, {"uuid", "re55"}, {"name", "Рецепт 55"}, {"nomenclature_id", 204},
                                          {"price", 0}, {"quantity_in", 0}, {"is_active", 1}, {"created_at", created}}));
        QVERIFY(fixture.insert("recipe_change", {{"id", 2}, {"uuid", "rcg2"}, {"name", "Сыр"}, {"type", "add"},
                                                 {"is_to_all", 0}, {"is_active", 1}, {"is_required", 0},
                                                 {"is_multiple", 0}}));
        QVERIFY(fixture.insert("recipe_change_to", {{"id", 12}, {"recipe_change_id", 2}, {"nomenclature_id", 212},
                                                    {"price", 2000}, {"is_active", 1}, {"by_writeoff", 0},
                                                    {"sort_position", 1}}));
        QVERIFY(fixture.insert("menu_group_rule", {{"uuid", "mgr-m24"}, {"owner_type", "recipe_change"},
                                                   {"owner_uuid", "rcg2"}, {"menu_uuid", "m24"}, {"is_include", 1}}));
        QVERIFY(fixture.addItem(u("i31"), u("r1"), {{"menu_id", 24}, {"recipe_id", 55}, {"menu_price", 18000},
                                                    {"price", 20000}, {"quantity", 1}, {"total", 20000},
                                                    {"created_at", TestSupport::OrderFixture::at(QStringLiteral("10:45"))}}));
        QVERIFY(fixture.insert("receipt_item_recipe_change", {{"uuid", "rirc31"}, {"receipt_item_uuid", u("i31")},
                                                              {"recipe_change_to_id", 12}, {"quantity", 1},
                                                              {"price", 2000}}));
        AppEnv *env = m_bench->env();
        for (EntityModel *list : std::initializer_list<EntityModel *>{&env->menuModel, &env->recipeModel,
                                                                      &env->recipeChangeModel, &env->recipeChangeToModel}) {
            const QFuture<void> loaded = list->update();
            QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 20000);
        }
    }

    // The modifier choices each dispatch sent, as "flow for the line or the dish: [recipeChangeToId, ...]".
    QStringList modifiersSent() const
    {
        QStringList sent;
        for (const auto &[flow, args] : m_core->calls()) {
            QStringList chosen;
            for (const QJsonValue &item : args.value("mod_items").toObject().value("modItems").toArray())
                chosen << QString::number(item.toObject().value("recipeChangeToId").toInt());
            const QString on = flow == QLatin1String("change_receipt_item_recipe")
                                   ? (args.value("receipt_item_uuid").toString() == u("i30") ? QStringLiteral("line i30")
                                                                                             : QStringLiteral("another line"))
                                   : QStringLiteral("dish %1").arg(args.value("id").toInt());
            sent << QStringLiteral("%1 for %2: [%3]").arg(flow, on, chosen.join(QStringLiteral(", ")));
        }
        return sent;
    }

    // A plain dish (menu 20) and one at a free price of 250.00 (menu 29) on the menu, and the open order o8 beside
    // o1, with nothing on it yet.
    void addDishesAndAnotherOrder()
    {
        const TestSupport::OrderFixture &fixture = m_bench->fixture();
        const QString created = TestSupport::OrderFixture::at(QStringLiteral("00:00"));
        QVERIFY(fixture.insert("nomenclature", {{"id", 200}, {"uuid", "n200"}, {"name", "Товар"}, {"type", "goods"},
                                                {"sale_specification", "simple"}, {"created_at", created},
                                                {"updated_at", created}}));
        for (const auto &[id, freePrice] : {std::pair{20, 0}, std::pair{29, 1}}) {
            QVERIFY(fixture.insert("menu", {{"id", id}, {"uuid", QStringLiteral("m%1").arg(id)},
                                            {"name", QStringLiteral("Позиция %1").arg(id)}, {"nomenclature_id", 200},
                                            {"price", 25000}, {"is_bulk", 0}, {"is_active", 1},
                                            {"is_free_price", freePrice}, {"sort_position", 0}, {"created_at", created},
                                            {"updated_at", created}}));
        }
        QVERIFY(fixture.addOrder(u("o8"), {{"shift_uuid", u("g2")}, {"number", "20"}, {"created_by", 1},
                                           {"created_at", TestSupport::OrderFixture::at("18:00")}}));
        const QFuture<void> loaded = m_bench->env()->menuModel.update();
        QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 20000);
    }

    // The row's arguments with the fixture's names of items and orders made uuids.
    QJsonObject withUuids(QJsonObject args) const
    {
        for (const char *key : {"uuid", "order_uuid"}) {
            if (args.contains(key))
                args.insert(key, u(qPrintable(args.value(key).toString())));
        }
        if (args.value("uuids_array").isArray()) {
            QJsonArray uuids;
            for (const QJsonValue &name : args.value("uuids_array").toArray())
                uuids.append(u(qPrintable(name.toString())));
            args.insert("uuids_array", uuids);
        }
        return args;
    }

private slots:
    void init()
    {
        setUp();
        // The waiter is at the order: the page's lists are shown and loaded.
        m_menuPage->enabled();
        TestSupport::settle();
    }
    void cleanup() { tearDown(); }

    // An action of the menu page whose page is left before its dialog opens ends there, as the waiter's cancel
    // of that dialog would end it: no dialog of the order left opens over the page shown next, nothing is
    // written or shown, and the action is released once. The step still running at the leave is held until
    // then: the rights check by another employee's PIN, given after the leave, or the read that follows the
    // check by the held pool. Where an action asks twice, the page may be left between the two.
    void actionOvertakenByThePageLeaving_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("setup");
        // "pin": during the rights check, "pool": while the read runs, "pool, after agreeing": while the read that
        // follows the waiter's agreement to the first question runs.
        QTest::addColumn<QString>("leave");
        // What the waiter is asked in all: only what he was asked before the leave.
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("end");

        const QJsonObject wholeOrder{{"order_uuid", "o1"}};
        QTest::newRow("free price of a line")
            << "free_price_item_clicked"
            << QJsonObject{{"uuids_array", QJsonArray{"i17"}}, {"menu_price", 10000}, {"minimum_price", 500}} << ""
            << "pin" << QStringList() << "finished";
        QTest::newRow("quantity of a dish in work lowered: a reason due")
            << "change_quantity_clicked"
            << QJsonObject{{"uuid", "i1"}, {"uuids_array", QJsonArray{"i1"}}, {"old_qty", 1}, {"qty", 0},
                           {"is_bulk", false}, {"cause", ""}}
            << "" << "pin" << QStringList() << "finished";
        QTest::newRow("line with a dish in work removed: a reason due")
            << "down_receipt_item_clicked"
            << QJsonObject{{"uuid", "i1"}, {"uuids_array", QJsonArray{"i1", "i2"}}, {"qty", 0}, {"is_bulk", false},
                           {"cause", ""}}
            << "" << "pin" << QStringList() << "finished";
        QTest::newRow("order with a dish in work cleared: a reason due")
            << "clear_order_clicked" << QJsonObject() << "" << "pool" << QStringList() << "finished";
        QTest::newRow("modifiers of a line") << "change_recipe_change_clicked"
                                             << QJsonObject{{"uuid", "i30"}, {"menu_id", 23}, {"recipe_id", 54}}
                                             << "sauce" << "pool" << QStringList() << "finished";
        QTest::newRow("free discount of a line")
            << "free_discount_item_clicked" << QJsonObject{{"uuids_array", QJsonArray{"i2", "i1"}}, {"menu_price", 30000}}
            << "" << "pin" << QStringList() << "finished";
        QTest::newRow("ready discount of a line") << "ready_discount_item_clicked"
                                                  << QJsonObject{{"uuids_array", QJsonArray{"i2"}}} << "" << "pin"
                                                  << QStringList() << "finished";
        QTest::newRow("free discount of the receipt")
            << "free_discount_receipt_clicked" << QJsonObject() << "" << "pin" << QStringList() << "finished";
        QTest::newRow("ready discount of the receipt")
            << "ready_discount_receipt_clicked" << QJsonObject() << "" << "pin" << QStringList() << "finished";
        QTest::newRow("position put on the stop list: a comment due")
            << "change_stop_list_action" << QJsonObject{{"menu_ids", QJsonArray{14}}, {"is_stopped", false}} << ""
            << "pin" << QStringList() << "finished";
        // Declining the question, or the reason, leaves the removal cancelled.
        QTest::newRow("order removed while its dishes are counted")
            << "remove_order_menu_clicked" << wholeOrder << "" << "pool" << QStringList() << "cancelled";
        QTest::newRow("order removed, its clearing agreed: a reason due")
            << "remove_order_menu_clicked" << wholeOrder << "" << "pool, after agreeing"
            << QStringList{"question Необходимо очистить заказ"} << "cancelled";
        // The check itself asks on the page: every edit of an order whose pre-check is printed.
        QTest::newRow("comment on a line, the pre-check printed")
            << "comment_receipt_item_clicked" << QJsonObject{{"comment", "без лука"}, {"uuids_array", QJsonArray{"i2"}}}
            << "printed" << "pin" << QStringList() << "finished";
    }

    void actionOvertakenByThePageLeaving()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, args);
        QFETCH(QString, setup);
        QFETCH(QString, leave);
        QFETCH(QStringList, asked);
        QFETCH(QString, end);
        if (setup == QLatin1String("sauce"))
            addLineWithASauce();
        if (setup == QLatin1String("printed"))
            exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        if (QTest::currentTestFailed())
            return;
        selectOrder(u("o1"));
        QObject pinRequests;
        int pinsAsked = 0;
        if (leave == QLatin1String("pin")) {
            addManager();
            setRights(rights({{action == QLatin1String("change_stop_list_action") ? kEditMenuRight : kEditOrderRight, 'i'}}));
            connect(m_access, &UserAccessService::requestAccess, &pinRequests, [&pinsAsked]() { ++pinsAsked; });
        }
        PageDialogs dialogs(m_menuPage);
        CoreTaps taps;
        const auto leavePage = [this]() { m_menuPage->disabled(); };

        if (leave == QLatin1String("pin")) {
            taps.run(create(action, withUuids(args)));
            // The check waits for the manager: the waiter leaves, then the manager gives his PIN.
            QTRY_COMPARE_WITH_TIMEOUT(pinsAsked, 1, 20000);
            leavePage();
            QVERIFY(m_access->pinCodeAccess(kManagerPin));
        } else if (leave == QLatin1String("pool")) {
            TestSupport::HeldPool held;
            taps.run(create(action, withUuids(args)));
            leavePage();
        } else {
            dialogs.answerNext([&leavePage](IDialogBinding *question) {
                TestSupport::HeldPool held;
                emit question->accepted();
                leavePage();
            });
            taps.run(create(action, withUuids(args)));
        }

        QVERIFY2(TestSupport::awaitEnd(taps.ends.first()),
                 qPrintable(QStringLiteral("the action still waits; the waiter was asked: ") + dialogs.asked.join(" / ")));
        const QFuture<void> done = taps.ends.first();
        const QString ending = done.isCanceled() ? QStringLiteral("cancelled") : QStringLiteral("finished");
        QStringList shown;
        for (const QStringList &status : m_fixture->shown())
            shown << status.join(QStringLiteral(" | "));
        // What the waiter went through: the questions, the flows sent, what was shown and the action's end.
        const QString seen = QStringLiteral("asked: %1 / sent: %2 / shown: %3 / %4")
                                 .arg(dialogs.asked.join(QStringLiteral("; ")), m_core->names().join(QStringLiteral("; ")),
                                      shown.join(QStringLiteral("; ")), ending);
        const QString meant = QStringLiteral("asked: %1 / sent:  / shown:  / %2").arg(asked.join(QStringLiteral("; ")), end);
        QCOMPARE(seen, meant);
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, QList<int>{1}, 20000);
        // Nothing the action held of the page is left held.
        QTRY_VERIFY(m_menuPage->isPageEnabled());
        QVERIFY(!m_menuPage->panelLock()->isHeld());
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
    }

    // The actions of the menu page that ask the waiter on one of its shared dialogs after a step, and two that ask
    // nothing, overtaken during that step: the page left, the same tap again, another action asking on the same
    // dialog, the waiter signed out (the point's data dropped, the sign-in page shown), another order opened. The
    // step ends while the GUI thread is busy (a catalogue reload, a burst from the hub) and that thread takes the
    // overtaking first. The waiter then answers the one dialog on screen, once, and cancels whatever opens after.
    // One answer makes one change or none, every action ends and is released once, no dialog opens once the page
    // is gone, and nothing is shown: a refusal or a failure would stand on the next screen.
    void actionOvertakenOnItsWayToASharedDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("setup");
        // "page left", "tapped again", "shared with", "signed out", "another order opened".
        QTest::addColumn<QString>("overtaking");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QJsonObject>("partnerArgs");
        // The flows that make the changes of the action and of its partner.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("changed");

        struct Kind
        {
            const char *name;
            QString action;
            QJsonObject args;
            QString setup;
            QString change;
            // Its dialog's answer changes something; an action that asks nothing makes its change at each tap, and
            // on the order still open once the page is left.
            int answered = 1;
            int tappedTwice = 1;
            // The kind it shares its dialog with, by name.
            const char *partner = nullptr;
            int pageLeft = 0;
            // Its step ends within the tap here, so that its dialog is open before anything can overtake it; that
            // dialog, open when the page goes, keeps to its own order.
            bool asksAtOnce = false;
        };
        const QJsonObject addTile{{"measurement", "шт"}, {"is_bulk", false}, {"is_mod", false}, {"payment_object", 1},
                                  {"sale_specification", "simple"}};
        const auto tile = [&addTile](int menuId, bool isMod = false) {
            QJsonObject args = addTile;
            args.insert("menu_id", menuId);
            args.insert("is_mod", isMod);
            return args;
        };
        const QList<Kind> kinds{
            {"free price of a line", "free_price_item_clicked",
             {{"uuids_array", QJsonArray{"i17"}}, {"menu_price", 10000}, {"minimum_price", 500}}, "",
             "change_free_price_item", 1, 1, "free discount of a line"},
            {"free discount of a line", "free_discount_item_clicked", {{"uuids_array", QJsonArray{"i2", "i1"}}}, "",
             "change_free_discount_receipt_item", 1, 1, "dish at a free price"},
            {"free discount of the receipt", "free_discount_receipt_clicked", {}, "", "change_free_discount_receipt", 1,
             1, "free price of a line"},
            {"dish at a free price", "create_receipt_item_clicked", tile(29), "dishes", "create_receipt_item", 1, 1,
             "free discount of a line"},
            {"ready discount of a line", "ready_discount_item_clicked", {{"uuids_array", QJsonArray{"i2"}}}, "",
             "change_discount_receipt_item", 0, 0, "ready discount of the receipt"},
            {"ready discount of the receipt", "ready_discount_receipt_clicked", {}, "", "change_discount_receipt", 0, 0,
             "ready discount of a line"},
            {"quantity of a dish in work lowered", "change_quantity_clicked",
             {{"uuid", "i1"}, {"uuids_array", QJsonArray{"i1"}}, {"old_qty", 1}, {"qty", 0}, {"is_bulk", false}}, "",
             "down_receipt_item_qty", 1, 1, "line with a dish in work removed"},
            {"line with a dish in work removed", "down_receipt_item_clicked",
             {{"uuid", "i1"}, {"uuids_array", QJsonArray{"i1", "i2"}}, {"qty", 0}, {"is_bulk", false}, {"cause", ""}}, "",
             "down_receipt_item_qty", 1, 1, "order with a dish in work cleared"},
            {"order with a dish in work cleared", "clear_order_clicked", {}, "", "clear_order", 1, 1,
             "quantity of a dish in work lowered"},
            {"modifiers of a line", "change_recipe_change_clicked", {{"uuid", "i30"}, {"menu_id", 23}, {"recipe_id", 54}},
             "sauce", "change_receipt_item_recipe", 1, 1, "dish with a sauce"},
            {"dish with a sauce", "create_receipt_item_clicked", tile(23, true), "sauce", "create_receipt_item", 1, 1,
             "modifiers of a line"},
            {"position put on the stop list", "change_stop_list_action",
             {{"menu_ids", QJsonArray{14}}, {"is_stopped", false}}, "", "change_stop_list_menu_flow", 1, 1, nullptr, 0,
             true},
            {"order removed", "remove_order_menu_clicked", {{"order_uuid", "o1"}}, "out of work", "remove_order"},
            {"comment on a line, the pre-check printed", "comment_receipt_item_clicked",
             {{"comment", "без лука"}, {"uuids_array", QJsonArray{"i2"}}}, "printed", "change_receipt_item_comment", 1, 1,
             "receipt discount taken off, the pre-check printed"},
            {"receipt discount taken off, the pre-check printed", "cancel_discount_receipt_clicked", {}, "printed",
             "undo_discount_receipt", 1, 1, "comment on a line, the pre-check printed"},
            {"comment on a line", "comment_receipt_item_clicked",
             {{"comment", "без лука"}, {"uuids_array", QJsonArray{"i2"}}}, "", "change_receipt_item_comment", 1, 2,
             nullptr, 1},
            {"plain dish", "create_receipt_item_clicked", tile(20), "dishes", "create_receipt_item", 1, 2, nullptr, 1},
        };
        const auto kindNamed = [&kinds](const char *name) {
            return *std::find_if(kinds.cbegin(), kinds.cend(), [name](const Kind &kind) { return qstrcmp(kind.name, name) == 0; });
        };
        for (const Kind &kind : kinds) {
            for (const char *overtaking : {"page left", "signed out", "another order opened"}) {
                if (kind.asksAtOnce)
                    break;
                const bool left = qstrcmp(overtaking, "page left") == 0;
                QTest::addRow("%s, %s", kind.name, overtaking)
                    << kind.action << kind.args << kind.setup << overtaking << QString() << QJsonObject()
                    << QStringList{kind.change} << (left ? kind.pageLeft : 0);
            }
            QTest::addRow("%s, tapped again", kind.name) << kind.action << kind.args << kind.setup << "tapped again"
                                                         << kind.action << kind.args << QStringList{kind.change}
                                                         << kind.tappedTwice;
            if (kind.partner) {
                const Kind partner = kindNamed(kind.partner);
                QTest::addRow("%s, then %s", kind.name, partner.name)
                    << kind.action << kind.args << kind.setup + QLatin1Char(' ') + partner.setup << "shared with"
                    << partner.action << partner.args << QStringList{kind.change, partner.change} << kind.answered;
            }
        }
    }

    void actionOvertakenOnItsWayToASharedDialog()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, args);
        QFETCH(QString, setup);
        QFETCH(QString, overtaking);
        QFETCH(QString, partner);
        QFETCH(QJsonObject, partnerArgs);
        QFETCH(QStringList, changes);
        QFETCH(int, changed);
        addDishesAndAnotherOrder();
        if (setup.contains(QLatin1String("sauce")))
            addLineWithASauce();
        if (setup.contains(QLatin1String("printed")))
            exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        if (setup.contains(QLatin1String("out of work")))
            exec(QStringLiteral("UPDATE receipt_item SET in_work = 0"));
        if (QTest::currentTestFailed())
            return;
        selectOrder(u("o1"));
        // The flows answer at once as done: what is judged here is what the actions send.
        for (const char *flow : {"change_free_price_item", "change_free_discount_receipt_item", "change_free_discount_receipt",
                                 "change_discount_receipt_item", "change_discount_receipt", "create_receipt_item",
                                 "down_receipt_item_qty", "clear_order", "remove_order", "change_receipt_item_recipe",
                                 "change_stop_list_menu_flow", "cancel_precheck", "change_receipt_item_comment",
                                 "undo_discount_receipt"})
            m_core->answer(QString::fromLatin1(flow), {});

        PageDialogs view(m_menuPage);
        view.holdAnswers();
        CoreTaps taps;
        taps.run(create(action, withUuids(args)));
        // The step ends while the GUI thread is busy, and the waiter's next move is taken first.
        QThread::msleep(200);
        if (overtaking == QLatin1String("tapped again") || overtaking == QLatin1String("shared with")) {
            taps.run(create(partner, withUuids(partnerArgs)));
        } else {
            m_menuPage->disabled();
            view.pageGone();
            if (overtaking == QLatin1String("signed out")) {
                m_bench->env()->reset();
            } else if (overtaking == QLatin1String("another order opened")) {
                selectOrder(u("o8"));
                m_menuPage->enabled();
            }
        }
        const auto asking = [&view]() { return view.questionsOnScreen(); };
        settleBothPools(asking);
        view.answerTheDialogOnScreen();
        view.cancelFromNowOn();
        settleBothPools(asking);

        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends))
            TestSupport::awaitEnd(end);
        int ended = 0;
        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends))
            ended += end.isFinished() ? 1 : 0;
        int made = 0;
        for (const QString &sent : m_core->names())
            made += changes.contains(sent) ? 1 : 0;
        QStringList shown;
        for (const QStringList &status : m_fixture->shown())
            shown << status.join(QStringLiteral(" | "));
        // What the waiter went through: the dialogs asked, and those asked over the page that came next, the
        // changes one answer made, what was shown and how many actions ended.
        const QString seen = QStringLiteral("over another page: [%1] / changes: %2 / shown: [%3] / ended: %4 of %5")
                                 .arg(view.askedOverAnotherPage.join(QStringLiteral("; ")))
                                 .arg(made)
                                 .arg(shown.join(QStringLiteral("; ")))
                                 .arg(ended)
                                 .arg(taps.ends.size());
        const QString meant = QStringLiteral("over another page: [] / changes: %1 / shown: [] / ended: %2 of %2")
                                  .arg(changed)
                                  .arg(taps.ends.size());
        QVERIFY2(seen == meant, qPrintable(QStringLiteral("%1\n   asked: %2; answered: %3; sent: %4")
                                               .arg(seen, view.asked.join(QStringLiteral("; ")),
                                                    view.answered.join(QStringLiteral("; ")),
                                                    m_core->names().join(QStringLiteral("; ")))));
        // Once the page is gone, nothing but those changes is sent for the order left.
        if (partner.isEmpty())
            QCOMPARE(m_core->names(), QStringList(changed, changes.first()));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, QList<int>(taps.ends.size(), 1), 20000);
        QTRY_VERIFY(m_menuPage->isPageEnabled());
        QVERIFY(!m_menuPage->panelLock()->isHeld());
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
    }

    // The receipt's free discount keypad is open, switched to percent with 50 typed, when an action on its way to
    // the keypad takes it over for a price: a dish at a free price, tapped before the keypad opened and read on the
    // held pool, or a line's free price, whose check ends while the GUI thread is busy. The keypad is then the
    // price's alone: in money, the typed 123 a price of 123,00 both shown and written; the discount ends with
    // nothing sent, and each action is released once.
    void keypadTakenOverForAFreePrice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<bool>("tappedFirst");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("priceKey");
        QTest::newRow("dish at a free price")
            << "create_receipt_item_clicked"
            << QJsonObject{{"menu_id", 29}, {"measurement", "шт"}, {"is_bulk", false}, {"is_mod", false},
                           {"payment_object", 1}, {"sale_specification", "simple"}}
            << true << "create_receipt_item" << "free_price";
        QTest::newRow("free price of a line")
            << "free_price_item_clicked"
            << QJsonObject{{"uuids_array", QJsonArray{"i17"}}, {"menu_price", 10000}, {"minimum_price", 500}} << false
            << "change_free_price_item" << "value";
    }

    void keypadTakenOverForAFreePrice()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, args);
        QFETCH(bool, tappedFirst);
        QFETCH(QString, flow);
        QFETCH(QString, priceKey);
        addDishesAndAnotherOrder();
        if (QTest::currentTestFailed())
            return;
        for (const QString &answered : {flow, QStringLiteral("change_free_discount_receipt")})
            m_core->answer(answered, {});
        DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
        PageDialogs view(m_menuPage);
        view.holdAnswers();
        // The keypad as its view shows it at each opening: the view takes the value and the unit from the binding.
        QStringList opened;
        connect(keypad, &IDialogBinding::openRequested, &view, [&opened, keypad]() {
            opened << QStringLiteral("%1 in %2").arg(keypad->title(), keypad->isPercent() ? "%" : "roubles");
        });

        CoreTaps taps;
        std::optional<TestSupport::HeldPool> held;
        if (tappedFirst) {
            held.emplace();
            taps.run(create(action, withUuids(args)));
        }
        taps.run(create("free_discount_receipt_clicked"));
        QTRY_COMPARE_WITH_TIMEOUT(view.asked, QStringList{"keypad Свободная скидка"}, 20000);
        // The waiter switches to percent and types 50; the view writes both back.
        keypad->setIsPercent(true);
        keypad->setCash(QStringLiteral("50"));
        if (held) {
            held->release();
        } else {
            taps.run(create(action, withUuids(args)));
            QThread::msleep(200);
        }
        QTRY_COMPARE_WITH_TIMEOUT(view.asked.size(), 2, 20000);
        keypad->setCash(QStringLiteral("123"));
        const int newPrice = keypad->priceAfter();
        view.cancelFromNowOn();
        emit keypad->accepted();
        settleBothPools([]() { return 0; });
        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends))
            QVERIFY(TestSupport::awaitEnd(end));

        QStringList sent;
        for (const auto &[name, given] : m_core->calls())
            sent << QStringLiteral("%1 %2").arg(name).arg(given.value(priceKey).toInt());
        QStringList shown;
        for (const QStringList &status : m_fixture->shown())
            shown << status.join(QStringLiteral(" | "));
        const QString seen = QStringLiteral("keypad: %1 / new price: %2 / sent: %3 / shown: [%4]")
                                 .arg(opened.join(QStringLiteral("; ")))
                                 .arg(newPrice)
                                 .arg(sent.join(QStringLiteral("; ")), shown.join(QStringLiteral("; ")));
        const QString meant = QStringLiteral("keypad: Свободная скидка in roubles; Свободная цена in roubles / "
                                             "new price: 12300 / sent: %1 12300 / shown: []")
                                  .arg(flow);
        QVERIFY2(seen == meant, qPrintable(QStringLiteral("\n   seen:  %1\n   meant: %2").arg(seen, meant)));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, QList<int>(taps.ends.size(), 1), 20000);
    }

    // The repeat of line i31, a dish whose cheese is chosen, made while the modifier dialog stands open for another
    // line's choices or for a dish being added, the waiter's sauce ticked there. The repeat waits for that dialog's
    // answer: the answer keeps its sauce, and the repeat then adds i31's dish with its own cheese. Every action ends
    // and is released once, and nothing is shown.
    void repeatLeavesAnotherModifierDialogAlone_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QJsonObject>("holderArgs");
        QTest::addColumn<QString>("answer");
        QTest::newRow("modifiers of another line")
            << "change_recipe_change_clicked" << QJsonObject{{"uuid", "i30"}, {"menu_id", 23}, {"recipe_id", 54}}
            << "change_receipt_item_recipe for line i30: [11]";
        QTest::newRow("dish with a sauce being added")
            << "create_receipt_item_clicked"
            << QJsonObject{{"menu_id", 23}, {"measurement", "шт"}, {"is_bulk", false}, {"is_mod", true},
                           {"payment_object", 1}, {"sale_specification", "simple"}}
            << "create_receipt_item for dish 23: [11]";
    }

    void repeatLeavesAnotherModifierDialogAlone()
    {
        QFETCH(QString, holder);
        QFETCH(QJsonObject, holderArgs);
        QFETCH(QString, answer);
        addLineWithASauce();
        addLineWithCheese();
        if (QTest::currentTestFailed())
            return;
        for (const char *flow : {"change_receipt_item_recipe", "create_receipt_item"})
            m_core->answer(QString::fromLatin1(flow), {});
        RecipeChangeViewModel *choices = m_menuPage->recipeChangeViewModel();
        PageDialogs view(m_menuPage);
        view.holdAnswers();
        CoreTaps taps;
        taps.run(create(holder, withUuids(holderArgs)));
        QTRY_COMPARE_WITH_TIMEOUT(view.asked, QStringList{"modifiers"}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(choices->isReady() && choices->rowCount() == 1, 20000);
        QVERIFY(choices->setData(choices->index(0, 0), true, RecipeChangeViewModel::IsCheckedRole));

        taps.run(create("repeat_item_clicked", {{"item_uuid", u("i31")}, {"quantity", 1}, {"menu_id", 24},
                                                {"recipe_id", 55}, {"is_mod", true}}));
        // The repeat's reading ends while the GUI thread is busy.
        QThread::msleep(200);
        settleBothPools([]() { return 0; });
        view.answerTheDialogOnScreen();
        view.cancelFromNowOn();
        settleBothPools([]() { return 0; });
        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends))
            QVERIFY(TestSupport::awaitEnd(end));

        QStringList shown;
        for (const QStringList &status : m_fixture->shown())
            shown << status.join(QStringLiteral(" | "));
        const QString seen = QStringLiteral("sent: %1 / asked: %2 / shown: [%3]")
                                 .arg(modifiersSent().join(QStringLiteral("; ")), view.asked.join(QStringLiteral("; ")),
                                      shown.join(QStringLiteral("; ")));
        const QString meant = QStringLiteral("sent: %1; create_receipt_item for dish 24: [12] / asked: modifiers / shown: []")
                                  .arg(answer);
        QVERIFY2(seen == meant, qPrintable(QStringLiteral("\n   seen:  %1\n   meant: %2").arg(seen, meant)));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, QList<int>(taps.ends.size(), 1), 20000);
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
    }

    // The repeat of line i31, a dish whose cheese is chosen, comes to the page's modifier choices only once the page
    // has gone: the modifier dialog it waits on, open with the sauce ticked for another line or for a dish being
    // added, is cancelled by the page's leaving, or the repeat's own read of the keg the line was poured from still
    // runs as the waiter opens the client page. The choices the page showed last are another line's, and they are not
    // set up anew for a page that is gone: the repeat ends there, as the actions that would ask on the page do, with
    // nothing sent and nothing shown. A repeat that takes no choices goes on, as a plain dish does. Every action
    // ends and is released once.
    void repeatAfterThePageLeftSendsNoOtherLinesChoices_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QJsonObject>("holderArgs");
        QTest::addColumn<bool>("isMod");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("another line's modifier dialog cancelled by the page's leaving")
            << "change_recipe_change_clicked" << QJsonObject{{"uuid", "i30"}, {"menu_id", 23}, {"recipe_id", 54}}
            << true << QStringList{"modifiers"} << QStringList();
        QTest::newRow("a dish being added, its modifier dialog cancelled by the page's leaving")
            << "create_receipt_item_clicked"
            << QJsonObject{{"menu_id", 23}, {"measurement", "шт"}, {"is_bulk", false}, {"is_mod", true},
                           {"payment_object", 1}, {"sale_specification", "simple"}}
            << true << QStringList{"modifiers"} << QStringList();
        QTest::newRow("its keg read running as the client page opens")
            << QString() << QJsonObject() << true << QStringList() << QStringList();
        QTest::newRow("no modifiers to repeat, its keg read running as the client page opens")
            << QString() << QJsonObject() << false << QStringList()
            << QStringList{"create_receipt_item for dish 24: []"};
    }

    void repeatAfterThePageLeftSendsNoOtherLinesChoices()
    {
        QFETCH(QString, holder);
        QFETCH(QJsonObject, holderArgs);
        QFETCH(bool, isMod);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, sent);
        addLineWithASauce();
        addLineWithCheese();
        if (QTest::currentTestFailed())
            return;
        for (const char *flow : {"change_receipt_item_recipe", "create_receipt_item"})
            m_core->answer(QString::fromLatin1(flow), {});
        RecipeChangeViewModel *choices = m_menuPage->recipeChangeViewModel();
        PageDialogs view(m_menuPage);
        view.holdAnswers();
        CoreTaps taps;
        const QJsonObject repeat{{"item_uuid", u("i31")}, {"quantity", 1}, {"menu_id", 24}, {"recipe_id", 55},
                                 {"is_mod", isMod}, {"is_keg", holder.isEmpty()}};
        if (!holder.isEmpty()) {
            taps.run(create(holder, withUuids(holderArgs)));
            QTRY_COMPARE_WITH_TIMEOUT(view.asked, QStringList{"modifiers"}, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(choices->isReady() && choices->rowCount() == 1, 20000);
            QVERIFY(choices->setData(choices->index(0, 0), true, RecipeChangeViewModel::IsCheckedRole));
            taps.run(create("repeat_item_clicked", repeat));
            // The repeat waits for the dialog's answer.
            settleBothPools([]() { return 0; });
            QCOMPARE(m_core->names(), QStringList());
            // The page goes: as it leaves, its view cancels the modifier dialog it shows, then lets the page go.
            view.pageGone();
            emit m_menuPage->modDialogBinding()->rejected();
            m_menuPage->disabled();
        } else {
            // The sauce the waiter ticked in line i30's modifiers, closed since, is what the page's choices show.
            QVERIFY(choices->setData(choices->index(0, 0), true, RecipeChangeViewModel::IsCheckedRole));
            TestSupport::HeldPool held;
            taps.run(create("repeat_item_clicked", repeat));
            // The client page comes over the menu page while the keg is read.
            view.pageGone();
            m_menuPage->disabled();
        }
        view.cancelFromNowOn();
        settleBothPools([]() { return 0; });
        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends))
            QVERIFY(TestSupport::awaitEnd(end));

        QStringList shown;
        for (const QStringList &status : m_fixture->shown())
            shown << status.join(QStringLiteral(" | "));
        const QString seen = QStringLiteral("sent: [%1] / asked: [%2] / over another page: [%3] / shown: [%4]")
                                 .arg(modifiersSent().join(QStringLiteral("; ")), view.asked.join(QStringLiteral("; ")),
                                      view.askedOverAnotherPage.join(QStringLiteral("; ")),
                                      shown.join(QStringLiteral("; ")));
        const QString meant = QStringLiteral("sent: [%1] / asked: [%2] / over another page: [] / shown: []")
                                  .arg(sent.join(QStringLiteral("; ")), asked.join(QStringLiteral("; ")));
        QVERIFY2(seen == meant, qPrintable(QStringLiteral("\n   seen:  %1\n   meant: %2").arg(seen, meant)));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, QList<int>(taps.ends.size(), 1), 20000);
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
    }

    // The stop-list comment stands open for position 14 with "для 14" typed when the comment of position 15, or of 14
    // tapped again, takes the dialog over; or 14's comment is saved and the dialog asked for 15 while 14's flow is
    // still on its way, which then saves or refuses; or the waiter closes it without saving, by its "Отмена", which
    // empties the text before it answers, or beside it or by Escape, which answer with the text as it stands, and asks
    // for 15 next. What was typed is 14's: the comment starts empty for its new holder, as it would had the dialog
    // opened for that one alone, 14's end leaves it as it is, and the answer sends what is typed for it, or nothing
    // typed; 14 taken over or closed ends with nothing sent. Every action is released once.
    void commentTakenOverStartsEmpty_data()
    {
        QTest::addColumn<int>("takenFor");
        // "taken over": while the dialog stands open for 14; "saved", "refused": 14's flow still on its way;
        // "cancelled", "dismissed": closed by "Отмена", or beside it or by Escape, before 15 is asked.
        QTest::addColumn<QString>("firstGoes");
        // Typed for the new holder; none when null.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("taken over by another position, answered as it stands")
            << 15 << "taken over" << QString() << QStringList{R"({"comment":"","menu_ids":[15]})"} << QStringList();
        QTest::newRow("taken over by another position, its own comment typed")
            << 15 << "taken over" << "для 15" << QStringList{R"({"comment":"для 15","menu_ids":[15]})"}
            << QStringList();
        QTest::newRow("taken over by the same position tapped again, answered as it stands")
            << 14 << "taken over" << QString() << QStringList{R"({"comment":"","menu_ids":[14]})"} << QStringList();
        QTest::newRow("asked for another position while the first is saved, its own comment typed")
            << 15 << "saved" << "для 15"
            << QStringList{R"({"comment":"для 14","menu_ids":[14]})", R"({"comment":"для 15","menu_ids":[15]})"}
            << QStringList();
        QTest::newRow("asked for another position while the first is refused, answered as it stands")
            << 15 << "refused" << QString()
            << QStringList{R"({"comment":"для 14","menu_ids":[14]})", R"({"comment":"","menu_ids":[15]})"}
            << QStringList{"Не удалось изменить меню | Позиция не найдена | error"};
        QTest::newRow("closed by its cancel, then asked for another position, answered as it stands")
            << 15 << "cancelled" << QString() << QStringList{R"({"comment":"","menu_ids":[15]})"} << QStringList();
        QTest::newRow("closed beside it or by Escape, then asked for another position, answered as it stands")
            << 15 << "dismissed" << QString() << QStringList{R"({"comment":"","menu_ids":[15]})"} << QStringList();
        QTest::newRow("closed beside it or by Escape, then asked for the same position, its own comment typed")
            << 14 << "dismissed" << "снова" << QStringList{R"({"comment":"снова","menu_ids":[14]})"} << QStringList();
    }

    void commentTakenOverStartsEmpty()
    {
        QFETCH(int, takenFor);
        QFETCH(QString, firstGoes);
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, shown);
        const QString flow = QStringLiteral("change_stop_list_menu_flow");
        const bool sentFirst = firstGoes == QLatin1String("saved") || firstGoes == QLatin1String("refused");
        if (sentFirst)
            m_core->holdOpen(flow);
        else
            m_core->answer(flow, {});
        TextAreaDialogBinding *comment = m_menuPage->textAreaDialogBinding();
        PageDialogs view(m_menuPage);
        view.holdAnswers();
        CoreTaps taps;
        const auto stop = [](int menuId) { return QJsonObject{{"menu_ids", QJsonArray{menuId}}, {"is_stopped", false}}; };
        taps.run(create("change_stop_list_action", stop(14)));
        QTRY_COMPARE_WITH_TIMEOUT(view.asked, QStringList{"comment"}, 20000);
        // The view writes what the waiter types back into the binding, and closes itself on "Сохранить".
        comment->setText(QStringLiteral("для 14"));
        const bool closed = firstGoes == QLatin1String("cancelled") || firstGoes == QLatin1String("dismissed");
        if (closed) {
            // The kit's dialog: its cancel empties the text, then answers; beside it or Escape answer alone.
            if (firstGoes == QLatin1String("cancelled"))
                comment->setText(QString());
            emit comment->rejected();
            QTRY_VERIFY_WITH_TIMEOUT(taps.ends.first().isFinished(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(taps.released.first(), 1, 20000);
        } else if (sentFirst) {
            emit comment->accepted();
            QTRY_COMPARE_WITH_TIMEOUT(m_core->names().size(), 1, 20000);
        }
        taps.run(create("change_stop_list_action", stop(takenFor)));
        QTRY_COMPARE_WITH_TIMEOUT(view.asked, (QStringList{"comment", "comment"}), 20000);
        const QString startedWith = comment->text();
        if (!typed.isNull())
            comment->setText(typed);
        if (sentFirst) {
            m_core->release(flow, firstGoes == QLatin1String("refused")
                                      ? QStringList{"Не удалось изменить меню", "Позиция не найдена"}
                                      : QStringList());
            QTRY_VERIFY_WITH_TIMEOUT(taps.ends.first().isFinished(), 20000);
        }
        view.cancelFromNowOn();
        emit comment->accepted();
        QTRY_COMPARE_WITH_TIMEOUT(m_core->names().size(), sent.size(), 20000);
        m_core->release(flow);
        settleBothPools([]() { return 0; });
        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends))
            QVERIFY(TestSupport::awaitEnd(end));

        QStringList dispatched;
        for (const auto &[name, args] : m_core->calls())
            dispatched << QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
        QStringList statuses;
        for (const QStringList &status : m_fixture->shown())
            statuses << status.join(QStringLiteral(" | "));
        const QString seen = QStringLiteral("comment for its new holder: \"%1\" / sent: [%2] / shown: [%3]")
                                 .arg(startedWith, dispatched.join(QStringLiteral("; ")), statuses.join(QStringLiteral("; ")));
        const QString meant = QStringLiteral("comment for its new holder: \"\" / sent: [%1] / shown: [%2]")
                                  .arg(sent.join(QStringLiteral("; ")), shown.join(QStringLiteral("; ")));
        QVERIFY2(seen == meant, qPrintable(QStringLiteral("\n   seen:  %1\n   meant: %2").arg(seen, meant)));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, (QList<int>{1, 1}), 20000);
        // Saved, the comment is emptied for the next position.
        QCOMPARE(comment->text(), QString());
    }

    // The header's lock signs the waiter out and puts the PIN page in place of every page, the order kept selected.
    // An action he tapped before it, still in its check (the check's pool held) or in its read (the application's
    // pool held), or just past it with its next step waiting on the busy GUI thread, is no longer his: it ends, as
    // after a sign-out, before it sends or shows anything, whether its check goes on while the PIN page is up, after
    // he signs in again, or after another waiter signs in, who may do the edit, may not, or may with a PIN. Its
    // rights are his, and no one else's to judge: nothing is shown, over the PIN page or the pages after it, nothing
    // is sent, no dialog or PIN is asked, the division screen does not open, and every action is released once.
    void actionOfAWaiterLockedOut_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("setup");
        // Where the action's first step runs, held from the tap: "check" (the check's pool), "pool" (the
        // application's).
        QTest::addColumn<QString>("step");
        // "in": the step is let go after the lock and what follows it; "past": let go before the lock, which the
        // busy GUI thread takes before the step's end.
        QTest::addColumn<QString>("lockCame");
        // "still locked", "same waiter back", "another waiter back", "another waiter back without the right",
        // "another waiter back, who needs a PIN for it".
        QTest::addColumn<QString>("then");

        struct Kind
        {
            const char *name;
            QString action;
            QJsonObject args;
            QString setup;
            // Where its first step runs.
            QString step;
        };
        const QList<Kind> kinds{
            {"order divided", "divide_order_clicked", {}, "", "check"},
            {"free price of a line", "free_price_item_clicked",
             {{"uuids_array", QJsonArray{"i17"}}, {"menu_price", 10000}, {"minimum_price", 500}}, "", "check"},
            {"comment on a line", "comment_receipt_item_clicked",
             {{"comment", "без лука"}, {"uuids_array", QJsonArray{"i2"}}}, "", "check"},
            {"comment on a line, the pre-check printed", "comment_receipt_item_clicked",
             {{"comment", "без лука"}, {"uuids_array", QJsonArray{"i2"}}}, "printed", "check"},
            // Refused by the check: the order is paid.
            {"comment on a line of a paid order", "comment_receipt_item_clicked",
             {{"comment", "без лука"}, {"uuids_array", QJsonArray{"i2"}}}, "paid", "check"},
            {"line with a dish in work removed", "down_receipt_item_clicked",
             {{"uuid", "i1"}, {"uuids_array", QJsonArray{"i1", "i2"}}, {"qty", 0}, {"is_bulk", false}, {"cause", ""}},
             "", "check"},
            {"dish deleted", "down_receipt_item_clicked",
             {{"uuid", "i2"}, {"uuids_array", QJsonArray{"i2"}}, {"qty", 0}, {"is_bulk", false}, {"cause", ""}}, "",
             "check"},
            // Tapped on the client page, over the menu page, which was left as the client page came.
            {"client attached", "change_client_action", {{"client_uuid", "c7"}}, "client page", "check"},
            // Tapped on the order list, which asks on its own dialogs.
            {"order removed from the order list", "remove_order_clicked", {{"order_uuid", "o1"}}, "order page",
             "check"},
            {"order removed from the order list, the pre-check printed", "remove_order_clicked", {{"order_uuid", "o1"}},
             "order page printed", "check"},
            {"plain dish added", "create_receipt_item_clicked",
             {{"menu_id", 20}, {"measurement", "шт"}, {"is_bulk", false}, {"is_mod", false}, {"payment_object", 1},
              {"sale_specification", "simple"}},
             "dishes", "pool"},
        };
        for (const Kind &kind : kinds) {
            for (const char *then : {"still locked", "same waiter back", "another waiter back",
                                     "another waiter back without the right",
                                     "another waiter back, who needs a PIN for it"})
                QTest::addRow("%s, locked in its %s, %s", kind.name, qPrintable(kind.step), then)
                    << kind.action << kind.args << kind.setup << kind.step << "in" << then;
            QTest::addRow("%s, locked past its %s, still locked", kind.name, qPrintable(kind.step))
                << kind.action << kind.args << kind.setup << kind.step << "past" << "still locked";
        }
    }

    void actionOfAWaiterLockedOut()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, args);
        QFETCH(QString, setup);
        QFETCH(QString, step);
        QFETCH(QString, lockCame);
        QFETCH(QString, then);
        if (setup.contains(QLatin1String("page"))) {
            tearDown();
            setUp(setup == QLatin1String("client page") ? WithClientPage : WithOrderPage);
            m_menuPage->disabled();
        }
        if (setup == QLatin1String("dishes"))
            addDishesAndAnotherOrder();
        if (setup.contains(QLatin1String("printed")))
            exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        if (QTest::currentTestFailed())
            return;
        selectOrder(u(setup == QLatin1String("paid") ? "o2" : "o1"));
        // The flows answer at once as done: what is judged here is what the actions send.
        for (const char *flow : {"change_free_price_item", "change_receipt_item_comment", "down_receipt_item_qty",
                                 "create_receipt_item", "change_order_client", "clear_order", "remove_order",
                                 "cancel_precheck"})
            m_core->answer(QString::fromLatin1(flow), {});
        AppEnv *env = m_bench->env();
        const auto signIn = [env](int id, const QString &access) {
            User waiter;
            waiter.id = id;
            waiter.access = access;
            env->user.set(waiter);
        };

        PageDialogs view(m_menuPage);
        // The order list's question and reasons, declined should they open.
        std::unique_ptr<TestSupport::CauseWaiter> orderList;
        if (m_orderPage)
            orderList = std::make_unique<TestSupport::CauseWaiter>(m_orderPage, QStringList{"reject", "reject"});
        QSignalSpy divisionOpened(m_menuPage, &MenuPage::divideOrderClicked);
        // A PIN asked of whoever is signed in is dismissed.
        QObject pinRequests;
        int pinsAsked = 0;
        connect(m_access, &UserAccessService::requestAccess, &pinRequests, [this, &pinsAsked]() {
            ++pinsAsked;
            QMetaObject::invokeMethod(m_access, &UserAccessService::reject, Qt::QueuedConnection);
        });
        CoreTaps taps;
        std::unique_ptr<TestSupport::HeldPool> checks;
        std::unique_ptr<TestSupport::HeldPool> pool;
        if (step == QLatin1String("check"))
            checks = std::make_unique<TestSupport::HeldPool>(EditCheck::checkThreads());
        else
            pool = std::make_unique<TestSupport::HeldPool>();
        // Released, the checks go on without being waited for: one may wait for the GUI thread.
        const auto checksGo = qScopeGuard([&checks]() {
            if (checks)
                checks->letGo();
        });
        // The step goes on, and ends while the GUI thread is busy.
        const auto letTheStepGo = [&checks, &pool]() {
            if (checks)
                checks->letGo();
            if (pool)
                pool->release();
            QThread::msleep(200);
        };
        taps.run(create(action, withUuids(args)));
        if (lockCame == QLatin1String("past")) {
            // What comes before the check runs first: the removal's count of the order's dishes.
            if (checks)
                TestSupport::settle();
            letTheStepGo();
        }

        // The lock, as the root window makes it.
        const std::unique_ptr<IFlow> logout(
            FlowFactory::create(QStringLiteral("logout_user"), env, m_bench->services(), {}));
        logout->run();
        m_menuPage->disabled();
        view.pageGone();
        if (then == QLatin1String("same waiter back")) {
            signIn(1, rights());
        } else if (then == QLatin1String("another waiter back")) {
            signIn(2, rights());
        } else if (then == QLatin1String("another waiter back without the right")) {
            signIn(2, rights({{kEditOrderRight, 'd'}}));
        } else if (then == QLatin1String("another waiter back, who needs a PIN for it")) {
            signIn(2, rights({{kEditOrderRight, 'i'}}));
        }
        // Signed in, the waiter opens the order again.
        if (then != QLatin1String("still locked") && !setup.contains(QLatin1String("page")))
            m_menuPage->enabled();

        if (lockCame == QLatin1String("in"))
            letTheStepGo();
        settleBothPools([&view]() { return view.questionsOnScreen(); });
        for (const QFuture<void> &end : QList<QFuture<void>>(taps.ends))
            TestSupport::awaitEnd(end);

        QStringList shown;
        for (const QStringList &status : m_fixture->shown())
            shown << status.join(QStringLiteral(" | "));
        const QStringList asked = view.asked + (orderList ? orderList->asked : QStringList());
        // What the waiter, or whoever signed in, went through: the dialogs and PINs asked, the flows sent, what was
        // shown, the division screen, and the action's end.
        const QString seen = QStringLiteral("asked: [%1] / PINs asked: %2 / sent: [%3] / shown: [%4] / "
                                            "division opened: %5 / ended: %6")
                                 .arg(asked.join(QStringLiteral("; ")))
                                 .arg(pinsAsked)
                                 .arg(m_core->names().join(QStringLiteral("; ")), shown.join(QStringLiteral("; ")))
                                 .arg(divisionOpened.size())
                                 .arg(taps.ends.first().isFinished() ? QStringLiteral("yes") : QStringLiteral("no"));
        QCOMPARE(seen,
                 QStringLiteral("asked: [] / PINs asked: 0 / sent: [] / shown: [] / division opened: 0 / ended: yes"));
        QTRY_COMPARE_WITH_TIMEOUT(taps.released, QList<int>{1}, 20000);
        if (m_orderPage)
            QTRY_VERIFY(!m_orderPage->pageLock()->isHeld());
        QTRY_VERIFY(m_menuPage->isPageEnabled());
        QVERIFY(!m_menuPage->panelLock()->isHeld());
        QVERIFY(m_menuPage->receiptItemInfoDialogBinding()->enabled());
    }
};

QTEST_MAIN(TestPageLeftActions)
#include "tst_pageleftactions.moc"

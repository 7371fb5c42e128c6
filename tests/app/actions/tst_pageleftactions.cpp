#include "actionbench.h"
#include "heldpool.h"

#include <QJsonArray>
#include <QtTest>

#include <functional>
#include <utility>

using TestSupport::CoreTaps;
using TestSupport::rights;

namespace {

constexpr int kEditOrderRight = 9;
constexpr int kEditMenuRight = 18;
// The manager's, who holds every right.
const QString kManagerPin = QStringLiteral("3333");

// The menu page's dialogs as its view shows them: each opening is noted with what it asks, and on a later
// turn the waiter cancels it, as he would on finding it over the order list, so that no action waits on it
// for good. The next opening may be answered otherwise, as the test says.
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

    QStringList asked;

private:
    void note(IDialogBinding *binding, std::function<QString()> question)
    {
        connect(binding, &IDialogBinding::openRequested, this, [this, binding, question]() {
            asked << question();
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
    }

    std::function<void(IDialogBinding *)> m_next;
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
};

QTEST_MAIN(TestPageLeftActions)
#include "tst_pageleftactions.moc"

/*
 * Checks what actions share: creation by key, status messages sent from any thread, a step chained
 * after work, and the question put before a dangerous order operation. Each test starts from the
 * environment, user, services, core and menu page that init() builds. Status tests end in the
 * dialog found under the root. Confirmation tests play the user by emitting accepted or rejected
 * on the dialog binding. They then read the returned future through outcome() and the core's
 * recorded dispatches, so both the answer and its side effects are checked.
 */
#include "actionharness.h"
#include "actions/actionending.h"
#include "actions/actionfactory.h"
#include "actions/orderdangerousoperationactioncommon.h"
#include "actions/unknownaction.h"
#include "appcore/appservices.h"
#include "pages/menu/menupage.h"
#include "services/env/appenv.h"
#include "services/useraccess/useraccessservice.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

// Pulls the statically linked QML module into the executable; kitStatusDialogAnswersByItsName()
// imports it by name, and without this the engine would not find its types.
Q_IMPORT_QML_PLUGIN(vl4UiKitPlugin)

using TestSupport::RecordingCore;
using TestSupport::StatusDialogStandIn;

namespace {

// An action that only reports through the status dialog.
class NoticeAction : public IAction
{
public:
    using IAction::IAction;
    // An already finished future is enough here, as the tests call notice() and failure()
    // directly.
    QFuture<void> run() override { return QtFuture::makeReadyFuture(); }
    void notice(const QString &title, const QString &text) const { showStatus(title, text, false); }
    // Leaves the last argument of showStatus() to its default, which the tests expect to reach the
    // dialog as an error.
    void failure(const QString &title, const QString &text) const { showStatus(title, text); }
};

// The rights string of a user with every right granted except `right`, which gets `grant`.
QString rights(int right, QChar grant)
{
    // One character per right, the index being the right's number, so `right` must stay below 40.
    // For example rights(15, 'd') gives fifteen 'a', one 'd' at index 15, then twenty-four 'a'.
    QString access(40, QLatin1Char('a'));
    access[right] = grant;
    return access;
}

// Index into the rights string of the right that the confirmation rows vary; init() grants it.
constexpr int kDangerousOperationRight = 15;

// Folds the state of a future into one string, so a test can compare pending, failed, cancelled
// and finished with a single check and see the error texts when they differ.
QString outcome(const QFuture<void> &future)
{
    // Must come first: waiting on an unfinished future would block this thread, and with it the
    // event loop that may have to deliver the answer.
    if (!future.isFinished())
        return QStringLiteral("pending");
    // waitForFinished() rethrows an exception stored in the future. It is not const, hence the
    // copy, which shares the same state.
    try {
        QFuture<void>(future).waitForFinished();
    } catch (const AppException &e) {
        return QStringLiteral("failed: %1 | %2").arg(e.message(), e.description());
    }
    // Reached only when no exception was stored. Qt marks a future that holds an exception as
    // cancelled too, so testing this before the wait would report failures as "cancelled".
    return future.isCanceled() ? QStringLiteral("cancelled") : QStringLiteral("finished");
}

} // namespace

// QtTest runs init() before and cleanup() after every test function and every data row, so the
// members are rebuilt each time. The action registry is not a member and carries over between
// tests.
class TestActionBase : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The order follows the pointers: the access service and the core are given the
        // environment, and the menu page is given the environment and the services.
        m_env = std::make_unique<AppEnv>();
        m_access = std::make_unique<UserAccessService>(m_env.get());
        m_core = std::make_unique<RecordingCore>(m_env.get(), &m_appServices);
        // Filled in before the menu page is built, because the page is handed m_services in its
        // constructor.
        m_services.userAccessService = m_access.get();
        m_menuPage = std::make_unique<MenuPage>(nullptr, m_env.get(), m_services, nullptr);
        m_pages.menuPage = m_menuPage.get();
        m_root = std::make_unique<QObject>();
        m_dialog = new StatusDialogStandIn(new QObject(m_root.get())); // found below the root at any depth
        setRights(rights(kDangerousOperationRight, QLatin1Char('a')));
    }

    void cleanup()
    {
        // Tears down in the reverse order of init(), the environment last because the others were
        // given its address. The raw pointers in m_dialog, m_pages and m_services are stale from
        // here until the next init() sets them.
        m_root.reset();
        m_menuPage.reset();
        m_core.reset();
        m_access.reset();
        m_env.reset();
    }

    void unknownKeyTellsTheWaiterAndEndsNormally()
    {
        // A key without a creator still yields an object, so the caller can run it like any other
        // action.
        std::unique_ptr<IAction> action(ActionFactory::create(QStringLiteral("no_such_action_clicked"), {}, m_core.get(),
                                                              m_env.get(), m_pages, m_services, m_root.get()));
        QVERIFY(qobject_cast<UnknownAction *>(action.get()));
        const QFuture<void> done = action->run();
        // The future ends as finished, not failed: the user learns of the error through the
        // dialog, and whoever waits on the action simply goes on.
        QCOMPARE(outcome(done), QStringLiteral("finished"));
        QVERIFY(m_dialog->shown.isEmpty()); // shown later, on a turn of the event loop
        QTRY_COMPARE(m_dialog->shown,
                     (QList<QStringList>{{"Неизвестное действие", "Внутренная ошибка приложения", "error"}}));
    }

    // The step after an action's own work waits for a later turn of the loop even when the work has ended as the
    // step is chained, so it never runs inside the run() that started the work; a failure passes on without it, and
    // the step of an action gone by then is never taken.
    void stepAfterWorkTakesALaterTurn_data()
    {
        // "taken" lists the values the step received, "end" is the outcome() text of the chained
        // future.
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("actionGone");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("end");
        QTest::newRow("work ended") << false << false << QStringList{"7"} << "finished";
        QTest::newRow("work failed") << true << false << QStringList() << "failed: Смена закрыта | Откройте смену";
        QTest::newRow("action gone before the turn") << false << true << QStringList() << "cancelled";
    }

    void stepAfterWorkTakesALaterTurn()
    {
        QFETCH(bool, failed);
        QFETCH(bool, actionGone);
        auto action = std::make_unique<QObject>();
        // Either future is already finished when the step is chained, the case in which a plain
        // synchronous continuation would run at once inside the call.
        const QFuture<int> work =
            failed ? QtFuture::makeExceptionalFuture<int>(TextException(QStringLiteral("Смена закрыта"),
                                                                        QStringLiteral("Откройте смену")))
                   : QtFuture::makeReadyFuture(7);
        // Shared with the step, so the list still exists if the step runs after this function has
        // returned early on a failed check.
        auto taken = std::make_shared<QStringList>();
        const QFuture<void> step =
            thenLaterWhileAlive(work, action.get(), [taken](int value) { *taken << QString::number(value); });
        // Checked before the event loop gets a turn; a step taken during chaining would already
        // have left its value here.
        QVERIFY(taken->isEmpty());
        QVERIFY(!step.isFinished());
        // Destroys the context object between chaining and the loop turn, so the future must end
        // as cancelled instead of staying pending.
        if (actionGone)
            action.reset();
        QTRY_VERIFY(step.isFinished());
        QTEST(*taken, "taken");
        QTEST(outcome(step), "end");
    }

    void registryKeepsTheLaterCreatorAndNeverAnswersNull()
    {
        auto &registry = ActionFactory::registry();
        // A creator that returns null stands for one that could not build its action; create()
        // must answer with an UnknownAction instead of passing the null on.
        registry.insert(QStringLiteral("base_test_action"), [](const QJsonObject &, IAppCore *, const AppEnv *,
                                                               const Pages &, const PageServices &, QObject *) {
            return static_cast<IAction *>(nullptr);
        });
        std::unique_ptr<IAction> none(ActionFactory::create(QStringLiteral("base_test_action"), {}, m_core.get(),
                                                            m_env.get(), m_pages, m_services, m_root.get()));
        QVERIFY(qobject_cast<UnknownAction *>(none.get()));

        // Inserting under the same key replaces the null creator, so the next create() must give
        // the new type with the arguments passed to it.
        registry.insert(QStringLiteral("base_test_action"), ActionFactory::creator<NoticeActionWithArgs>());
        std::unique_ptr<IAction> later(ActionFactory::create(QStringLiteral("base_test_action"), {{"x", 1}}, m_core.get(),
                                                             m_env.get(), m_pages, m_services, m_root.get()));
        // dynamic_cast because the class has no Q_OBJECT macro, which qobject_cast requires.
        QVERIFY(dynamic_cast<NoticeActionWithArgs *>(later.get()));
        QCOMPARE(static_cast<NoticeActionWithArgs *>(later.get())->args, (QJsonObject{{"x", 1}}));
        // The caller is the owner. With the root as parent, destroying the root would delete the
        // action behind the unique_ptr.
        QVERIFY(!later->parent());
        // Keys are compared exactly.
        std::unique_ptr<IAction> other(ActionFactory::create(QStringLiteral("Base_test_action"), {}, m_core.get(),
                                                             m_env.get(), m_pages, m_services, m_root.get()));
        QVERIFY(qobject_cast<UnknownAction *>(other.get()));
        // The registry outlives this test, so the key is taken out again.
        registry.remove(QStringLiteral("base_test_action"));
    }

    void statusIsShownOnTheGuiThreadFromAnyThread()
    {
        NoticeAction action(m_core.get(), m_env.get(), m_pages, m_services, m_root.get());
        std::unique_ptr<QThread> worker(QThread::create([&action] { action.notice("Готово", "Скидка применена"); }));
        worker->start();
        // This thread is blocked while the worker runs, so notice() has to return without waiting
        // for the dialog; if it waited for the GUI thread, the ten seconds would run out.
        QVERIFY(worker->wait(10000));
        action.failure("Ошибка", "");
        // Both messages arrive on later turns of the loop, in the order they were sent: the worker
        // had finished before failure() was called.
        QTRY_COMPARE(m_dialog->shown.size(), 2);
        QCOMPARE(m_dialog->shown.at(0), (QStringList{"Готово", "Скидка применена", "notice"}));
        QCOMPARE(m_dialog->shown.at(1), (QStringList{"Ошибка", "", "error"}));

        // No status dialog under the root, or no root at all: nothing happens.
        delete m_dialog;
        // Covers the null root; `action` still has its root, but the dialog below it is gone.
        NoticeAction bare(m_core.get(), m_env.get(), m_pages, m_services, nullptr);
        bare.failure("Ошибка", "x");
        action.failure("Ошибка", "x");
        // Gives any call posted by the two lines above its turn while the objects are still alive.
        QCoreApplication::processEvents();
    }

    // The kit's own status dialog, declared in a window as the application declares it, answers a
    // status sent from a worker thread: found by its object name, opened with the texts as given.
    void kitStatusDialogAnswersByItsName()
    {
        // Declared before the component and the window so that it is destroyed after them.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import QtQuick.Controls
import vl4UiKit
ApplicationWindow {
    width: 375; height: 812
    Item { anchors.fill: parent; StatusDialog { objectName: "main.status_dialog" } }
})", QUrl());
        // create() returns null when the QML does not load; the check below then prints the
        // reason.
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        QObject *dialog = window->findChild<QObject *>(QStringLiteral("main.status_dialog"));
        QVERIFY(dialog);
        // Starts closed, so being open later can be put down to the action's message.
        QVERIFY(!dialog->property("opened").toBool());

        NoticeAction action(m_core.get(), m_env.get(), m_pages, m_services, window.get());
        // The title carries markup on purpose: it must arrive character for character. The title
        // lands in the dialog's "text" property and the text in "body".
        std::unique_ptr<QThread> worker(
            QThread::create([&action] { action.failure("Заказ <b>оплачен</b>", "Нет связи с кассой"); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("Заказ <b>оплачен</b>"));
        QCOMPARE(dialog->property("body").toString(), QStringLiteral("Нет связи с кассой"));
        QVERIFY(dialog->property("isError").toBool());

        // A second message while the dialog is open must replace the texts and clear the error
        // flag left by the first.
        action.notice("Готово", "Скидка применена");
        QTRY_COMPARE(dialog->property("text").toString(), QStringLiteral("Готово"));
        QVERIFY(!dialog->property("isError").toBool());
    }

    void confirmationAsksAndActsOnTheAnswer_data()
    {
        // "rule" goes to confirm(), "grant" is the user's character for the right, "press" is the
        // button pressed, "precheck" is the canned answer to cancel_precheck, "dialog" is what the
        // binding must show, and "dispatched" the keys the core must have received.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QChar>("grant");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("precheck");
        QTest::addColumn<QStringList>("dialog");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("dispatched");

        // Order of the entries: text, body, whether the cancel button is visible, accept type. The
        // test builds its list from the binding in the same order.
        const QStringList printed{"Предчек распечатан", "Вы можете отменить предчек и продолжить", "cancel", "attention"};
        const QStringList correction{"Чек ожидает коррекции", "Вы можете продолжить", "cancel", "attention"};
        QTest::newRow("printed pre-check, go on") << 7 << QChar('a') << "accept" << QStringList() << printed
                                                  << "finished" << QStringList{"cancel_precheck"};
        QTest::newRow("printed pre-check, decline") << 7 << QChar('a') << "reject" << QStringList() << printed
                                                    << "cancelled" << QStringList();
        QTest::newRow("printed pre-check, cancelling it fails")
            << 7 << QChar('a') << "accept" << QStringList{"Предчек не отменён", "Нет связи"} << printed
            << "failed: Предчек не отменён | Нет связи" << QStringList{"cancel_precheck"};
        // Rule 8 has nothing to undo: going on finishes without a dispatch, while rule 7 first
        // sends cancel_precheck.
        QTest::newRow("receipt awaits correction, go on") << 8 << QChar('a') << "accept" << QStringList() << correction
                                                          << "finished" << QStringList();
        // With 'd' the dialog offers no cancel button, and pressing the remaining one ends as
        // cancelled, though the binding emits accepted.
        QTest::newRow("without the right the one button declines")
            << 7 << QChar('d') << "accept" << QStringList()
            << QStringList{"Предчек распечатан", "", "no cancel", "secondary"} << "cancelled" << QStringList();
        QTest::newRow("correction without the right")
            << 8 << QChar('d') << "accept" << QStringList()
            << QStringList{"Чек ожидает коррекции", "", "no cancel", "secondary"} << "cancelled" << QStringList();
        // The right asks for another user's PIN and nobody can enter one: refused, never consent.
        QTest::newRow("right refused after going on")
            << 7 << QChar('i') << "accept" << QStringList() << printed << "failed: Недостаточно прав | "
            << QStringList();
        // "accept dismiss" presses accept in the dialog and then turns down the PIN request that
        // follows. That ends as cancelled, unlike the row above, where nothing responds to the
        // request and the check fails.
        QTest::newRow("PIN request dismissed") << 7 << QChar('i') << "accept dismiss" << QStringList() << printed
                                               << "cancelled" << QStringList();
    }

    void confirmationAsksAndActsOnTheAnswer()
    {
        QFETCH(int, rule);
        QFETCH(QChar, grant);
        QFETCH(QString, press);
        QFETCH(QStringList, precheck);
        QFETCH(QStringList, dialog);
        QFETCH(QString, expected);
        QFETCH(QStringList, dispatched);
        setRights(rights(kDangerousOperationRight, grant));
        // Set for every row, so cancel_precheck gets a canned answer and does not run the real
        // flow; an empty list means success.
        m_core->answer(QStringLiteral("cancel_precheck"), precheck);
        // Plays the user closing the PIN request. Queued, so reject() runs on a later turn and not
        // inside the emission of requestAccess.
        if (press.contains(QLatin1String("dismiss")))
            connect(m_access.get(), &UserAccessService::requestAccess, m_access.get(), &UserAccessService::reject,
                    Qt::QueuedConnection);
        auto *binding = m_menuPage->statusDialogBinding();
        // Besides counting, the spy serves as the view, being connected to openRequested.
        // confirmationWithoutAViewFailsAtOnce() connects nothing there and expects a failure.
        QSignalSpy opened(binding, &IDialogBinding::openRequested);

        OrderDangerousOperationActionCommon confirmation(QStringLiteral("order-1"), m_core.get(), m_pages, m_services);
        const QFuture<void> answer = confirmation.confirm(rule);
        QCoreApplication::processEvents();
        QCOMPARE(opened.size(), 1);
        QCOMPARE((QStringList{binding->text(), binding->body(), binding->visibleCancel() ? "cancel" : "no cancel",
                              binding->acceptType()}),
                 dialog);
        QVERIFY(binding->isError() && binding->visibleAccept());
        QCOMPARE(binding->acceptText(), QStringLiteral("Продолжить"));
        QCOMPARE(outcome(answer), QStringLiteral("pending"));

        // Matches the start only, so "accept dismiss" presses accept as well.
        if (press.startsWith(QLatin1String("accept")))
            emit binding->accepted();
        else
            emit binding->rejected();
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(outcome(answer), expected);
        QCOMPARE(m_core->names(), dispatched);
        // args() returns an empty object for a key that was not dispatched, so the comparison
        // makes sense only for rows that expect a dispatch.
        if (!dispatched.isEmpty())
            QCOMPARE(m_core->args("cancel_precheck"), (QJsonObject{{"order_uuid", "order-1"}}));

        // The dialog's further answers belong to nobody: nothing changes.
        emit binding->accepted();
        emit binding->rejected();
        QCoreApplication::processEvents();
        QCOMPARE(outcome(answer), expected);
        QCOMPARE(m_core->names(), dispatched);
    }

    void confirmationWithoutAViewFailsAtOnce()
    {
        OrderDangerousOperationActionCommon confirmation(QStringLiteral("order-1"), m_core.get(), m_pages, m_services);
        // Watches the text, not openRequested, since a spy on the latter would count as a view.
        QSignalSpy changed(m_menuPage->statusDialogBinding(), &StatusDialogBinding::textChanged);
        const QFuture<void> answer = confirmation.confirm(8);
        // Read without a turn of the event loop: the failure must be there when confirm() returns,
        // and the binding's text must be untouched.
        QCOMPARE(outcome(answer), QStringLiteral("failed: Чек ожидает коррекции | Откройте заказ, чтобы продолжить"));
        QCOMPARE(changed.size(), 0);
    }

    void onlyTheObjectThatAskedHearsTheAnswer()
    {
        auto *binding = m_menuPage->statusDialogBinding();
        QSignalSpy opened(binding, &IDialogBinding::openRequested);
        // Shares the binding with `asking` but has put no question, so it must not react to the
        // button.
        OrderDangerousOperationActionCommon idle(QStringLiteral("order-1"), m_core.get(), m_pages, m_services);
        OrderDangerousOperationActionCommon asking(QStringLiteral("order-1"), m_core.get(), m_pages, m_services);
        const QFuture<void> first = asking.confirm(7);
        // A new question cancels the one still open.
        const QFuture<void> second = asking.confirm(8);
        QCOMPARE(outcome(first), QStringLiteral("cancelled"));
        // Answers rule 8, which dispatches nothing. A cancel_precheck in the record would mean
        // that the cancelled rule 7 question, or the idle object, had acted on this press.
        emit binding->accepted();
        QTRY_COMPARE(outcome(second), QStringLiteral("finished"));
        QVERIFY(m_core->names().isEmpty());
    }

    void destroyingTheObjectReleasesTheWaitingCheck()
    {
        auto *binding = m_menuPage->statusDialogBinding();
        QSignalSpy opened(binding, &IDialogBinding::openRequested);
        auto confirmation = std::make_unique<OrderDangerousOperationActionCommon>(QStringLiteral("order-1"), m_core.get(),
                                                                                  m_pages, m_services);
        // The check waits on a pool thread, as it does in an action.
        QFuture<void> asked;
        // The lambda writes `asked` through a reference; wait() returns after the thread has
        // ended, so the future is read here only once it is set.
        std::unique_ptr<QThread> worker(QThread::create([&] { asked = confirmation->confirm(7); }));
        worker->start();
        QVERIFY(worker->wait(10000));
        // Waits for the question to open, so the object is destroyed while an answer is really
        // outstanding.
        QTRY_COMPARE(opened.size(), 1);
        // Destruction must settle the future at once, without a loop turn; a thread blocked on it
        // would otherwise wait for an answer that can no longer come.
        confirmation.reset();
        QCOMPARE(outcome(asked), QStringLiteral("cancelled"));
        emit binding->accepted();
        emit binding->rejected();
        QCoreApplication::processEvents();
        QVERIFY(m_core->names().isEmpty());
    }

    void attachingAnotherBindingLeavesTheFirst()
    {
        // Declared before `confirmation`, so it outlives the object attached to it.
        StatusDialogBinding other;
        QSignalSpy opened(&other, &IDialogBinding::openRequested);
        OrderDangerousOperationActionCommon confirmation(QStringLiteral("order-1"), m_core.get(), m_pages, m_services);
        confirmation.attachBinding(&other);
        const QFuture<void> answer = confirmation.confirm(8);
        QCoreApplication::processEvents();
        QCOMPARE(opened.size(), 1);
        // The menu page's binding was replaced by attachBinding(), so its answer must leave the
        // question pending; the same signal from `other` ends it.
        emit m_menuPage->statusDialogBinding()->rejected();
        QCOMPARE(outcome(answer), QStringLiteral("pending"));
        emit other.rejected();
        QCOMPARE(outcome(answer), QStringLiteral("cancelled"));
    }

private:
    // An action that keeps the arguments it was made with.
    class NoticeActionWithArgs : public NoticeAction
    {
    public:
        // Takes the arguments first, then the rest in the order in which the registry's creators
        // receive them.
        NoticeActionWithArgs(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                             const PageServices &services, QObject *root)
            : NoticeAction(core, env, pages, services, root), args(args)
        {
        }
        QJsonObject args;
    };

    // A user equal by id is not stored again, so the rights go through a blank user.
    void setRights(const QString &access)
    {
        User user;
        user.id = 1;
        user.access = access;
        // The confirmation rows call this after init() has stored user 1. Setting user 1 again
        // directly would keep the old rights, and the row's grant would have no effect.
        m_env->user.set(User());
        m_env->user.set(user);
    }

    // Left as default-constructed; the core holds its address and passes it to the real flow of a
    // key that is neither held nor canned.
    AppServices m_appServices;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<UserAccessService> m_access;
    std::unique_ptr<RecordingCore> m_core;
    PageServices m_services;
    std::unique_ptr<MenuPage> m_menuPage;
    Pages m_pages;
    std::unique_ptr<QObject> m_root;
    // Owned by m_root through an intermediate object. A test may delete it early, since a QObject
    // leaves its parent on destruction.
    StatusDialogStandIn *m_dialog = nullptr;
};

// Supplies main() and the application object whose event loop the QTRY checks and processEvents()
// rely on. The .moc include below is needed because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestActionBase)
#include "tst_actionbase.moc"

#pragma once

#include "actionharness.h"
#include "actions/actionfactory.h"
#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/orderlogic.h"
#include "pages/client/clientpage.h"
#include "pages/divideorder/divideorderpage.h"
#include "pages/menu/menupage.h"
#include "pages/order/orderpage.h"
#include "pages/pages.h"
#include "pages/pageservices.h"
#include "qmlappenv.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/useraccessservice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

namespace TestSupport {

// All rights granted but those given, which get their own letters.
inline QString rights(QList<QPair<int, QChar>> grants = {})
{
    QString access(40, QLatin1Char('a'));
    for (const auto &[right, grant] : grants)
        access[right] = grant;
    return access;
}

// Lets the events run until `done` ends; false when it never does.
inline bool awaitEnd(const QFuture<void> &done)
{
    QDeadlineTimer deadline(20000);
    while (!done.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return done.isFinished();
}

// Lets the work under way go as far as it goes without the waiter: until the pool has been idle and the
// loop has had nothing to do for a few turns (bounded, so that a pool that never rests fails the test's own
// checks rather than hanging it).
inline void settle()
{
    QDeadlineTimer bound(20000);
    for (int quiet = 0; quiet < 5 && !bound.hasExpired();) {
        const bool busy = QThreadPool::globalInstance()->activeThreadCount() > 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        quiet = busy ? 0 : quiet + 1;
    }
}

// Runs actions as the core does: an action is released on a later turn of the loop once its future has
// ended, and the releases of each action are counted. Actions that never ended are let go with the taps.
class CoreTaps : public QObject
{
public:
    ~CoreTaps() override
    {
        const QSet<IAction *> unreleased = m_running;
        for (IAction *action : unreleased)
            delete action;
    }

    QFuture<void> run(std::unique_ptr<IAction> made)
    {
        IAction *action = made.release();
        const qsizetype index = released.size();
        released << 0;
        m_running.insert(action);
        connect(action, &QObject::destroyed, this, [this, index, action]() {
            ++released[index];
            m_running.remove(action);
        });
        auto *watcher = new QFutureWatcher<void>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, action]() {
            watcher->deleteLater();
            QTimer::singleShot(0, this, [action]() { delete action; });
        });
        const QFuture<void> done = action->run();
        watcher->setFuture(done);
        ends << done;
        return done;
    }

    QList<QFuture<void>> ends;
    QList<int> released;

private:
    QSet<IAction *> m_running;
};

// The recording core with one more kind of answer: a key that fails with an exception outside the
// application's family, as a bug in a flow would.
class CrashingCore : public RecordingCore
{
public:
    using RecordingCore::RecordingCore;

    void crash(const QString &key) { m_crashing << key; }

    QFuture<FlowResult> dispatch(const QString &name, const QJsonObject &args) override
    {
        if (m_crashing.contains(name)) {
            RecordingCore::answer(name, {});
            RecordingCore::dispatch(name, args);
            return QtFuture::makeExceptionalFuture<FlowResult>(std::make_exception_ptr(std::runtime_error("bug")));
        }
        return RecordingCore::dispatch(name, args);
    }

private:
    QStringList m_crashing;
};

// The point database of FlowBench with the pages and services the core hands to every action, a
// root window with "main.status_dialog", and the real flows behind a recording core. The menu page
// is always there; the other pages only in the given set.
class ActionBench
{
public:
    enum PageSet {
        MenuOnly = 0,
        WithOrderPage = 1,
        WithClientPage = 2,
        WithDivideOrderPage = 4,
        AllPages = WithOrderPage | WithClientPage | WithDivideOrderPage
    };

    // The money view of the point is an empty one unless a test gives its own.
    explicit ActionBench(MathCoreContext *math = nullptr, int pageSet = AllPages)
        : flows(math ? math : &m_math)
    {
        AppEnv *env = flows.env();
        access = std::make_unique<UserAccessService>(env);
        core = std::make_unique<CrashingCore>(env, &flows.services());
        services.businessAccessService = static_cast<BusinessAccessService *>(flows.services().businessAccessService);
        services.userAccessService = access.get();
        services.mathCoreService = static_cast<MathCoreService *>(flows.services().mathCoreService);
        services.logicService = flows.logic();
        if (pageSet & WithOrderPage) {
            qmlEnv = std::make_unique<QmlAppEnv>(env, flows.logic());
            orderPage = std::make_unique<OrderPage>(qmlEnv.get(), env, services);
        }
        menuPage = std::make_unique<MenuPage>(nullptr, env, services, nullptr);
        if (pageSet & WithClientPage)
            clientPage = std::make_unique<ClientPage>(env, services);
        if (pageSet & WithDivideOrderPage)
            divideOrderPage = std::make_unique<DivideOrderPage>(env, services);
        pages.orderPage = orderPage.get();
        pages.menuPage = menuPage.get();
        pages.clientPage = clientPage.get();
        pages.divideOrderPage = divideOrderPage.get();
        dialog = new StatusDialogStandIn(&root);
        setRights(TestSupport::rights());
    }

    ~ActionBench()
    {
        delete dialog;
        divideOrderPage.reset();
        clientPage.reset();
        menuPage.reset();
        orderPage.reset();
        qmlEnv.reset();
        core.reset();
        access.reset();
    }

    bool isValid() const { return flows.isValid(); }
    QString u(const char *base) const { return flows.uuid(base); }
    QVariant value(const QString &sql) const { return flows.value(sql); }
    bool exec(const QString &sql) const { return flows.exec(sql); }
    AppEnv *env() const { return flows.env(); }

    static QString rights(QList<QPair<int, QChar>> grants = {}) { return TestSupport::rights(std::move(grants)); }

    // The signed-in user's rights, as a new revision of his row brings them: he stays signed in.
    void setRights(const QString &rightsString)
    {
        User user;
        user.id = 1;
        user.access = rightsString;
        user.updated_at = QDateTime::fromSecsSinceEpoch(++m_userRevision);
        env()->user.set(user);
    }

    void selectOrder(const QString &uuid)
    {
        env()->order.set(flows.logic()->orderLogic(uuid).order().result());
        QCoreApplication::processEvents();
    }

    IAction *create(const QString &name, const QJsonObject &args = {})
    {
        return ActionFactory::create(name, args, core.get(), env(), pages, services, &root);
    }

    // Starts the action as the core does; the bench keeps it until it is released.
    QFuture<void> start(const QString &name, const QJsonObject &args = {})
    {
        action.reset(create(name, args));
        done = action->run();
        return done;
    }

    // Runs the action to its end; false when it never ends.
    bool run(const QString &name, const QJsonObject &args = {})
    {
        start(name, args);
        return waitForEnd();
    }

    bool waitForEnd() { return awaitEnd(done); }

    // "finished", "cancelled" or "failed: message | description", as the core reads the end.
    QString outcome() const
    {
        if (!done.isFinished())
            return QStringLiteral("pending");
        try {
            QFuture<void>(done).waitForFinished();
        } catch (const AppException &e) {
            return QStringLiteral("failed: %1 | %2").arg(e.message(), e.description());
        } catch (...) {
            return QStringLiteral("failed");
        }
        return done.isCanceled() ? QStringLiteral("cancelled") : QStringLiteral("finished");
    }

    // Lets queued status calls arrive.
    QList<QStringList> shown()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return dialog->shown;
    }

    EmptyMathCoreContext m_math;
    FlowBench flows;
    std::unique_ptr<UserAccessService> access;
    std::unique_ptr<CrashingCore> core;
    PageServices services;
    std::unique_ptr<QmlAppEnv> qmlEnv;
    std::unique_ptr<OrderPage> orderPage;
    std::unique_ptr<MenuPage> menuPage;
    std::unique_ptr<ClientPage> clientPage;
    std::unique_ptr<DivideOrderPage> divideOrderPage;
    Pages pages;
    QObject root;
    StatusDialogStandIn *dialog = nullptr;
    std::unique_ptr<IAction> action;
    QFuture<void> done;

private:
    qint64 m_userRevision = 0;
};

// The waiter at a page's cause dialog and status dialog: notes each question and answers the next
// in turn, later, as a view does: a reason uuid, "accept", "reject", or "-" to leave it open.
class CauseWaiter : public QObject
{
public:
    CauseWaiter(StatusDialogBinding *status, CauseDialogBinding *cause, QStringList answers)
        : m_answers(std::move(answers))
    {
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
    template<typename Page>
    CauseWaiter(Page *page, QStringList answers)
        : CauseWaiter(page->statusDialogBinding(), page->causeDialogBinding(), std::move(answers))
    {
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

// A dialog's view as the waiter drives it: each time the binding asks to open, the next answer is
// given on a later turn of the event loop.
class DialogView : public QObject
{
public:
    explicit DialogView(IDialogBinding *binding) : m_binding(binding)
    {
        connect(binding, &IDialogBinding::openRequested, this, [this]() {
            ++opened;
            if (m_answers.isEmpty())
                return;
            const std::function<void()> give = m_answers.takeFirst();
            QMetaObject::invokeMethod(this, [give]() { give(); }, Qt::QueuedConnection);
        });
        connect(binding, &IDialogBinding::closeRequested, this, [this]() { ++closed; });
    }

    void then(std::function<void()> answer) { m_answers << std::move(answer); }

    int opened = 0;
    int closed = 0;

private:
    IDialogBinding *m_binding;
    QList<std::function<void()>> m_answers;
};

// A test class standing on a fresh ActionBench for each test function (setUp in init(), tearDown in
// cleanup()), with the open order o1 selected by a waiter with every right. The actions a test
// creates are its own; their end is kept in m_done.
class ActionTestBase : public QObject
{
public:
    using enum ActionBench::PageSet;

protected:
    void setUp(int pages = MenuOnly)
    {
        m_fixture = std::make_unique<ActionBench>(nullptr, pages);
        m_bench = &m_fixture->flows;
        m_access = m_fixture->access.get();
        m_core = m_fixture->core.get();
        m_services = m_fixture->services;
        m_menuPage = m_fixture->menuPage.get();
        m_orderPage = m_fixture->orderPage.get();
        m_clientPage = m_fixture->clientPage.get();
        m_pages = m_fixture->pages;
        m_root = &m_fixture->root;
        m_dialog = m_fixture->dialog;
        QVERIFY(m_fixture->isValid());
        selectOrder(u("o1"));
    }

    void tearDown()
    {
        // Work the actions left to the pages (the rewards recount) ends before the pages go.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        m_pages = Pages();
        m_services = PageServices();
        m_bench = nullptr;
        m_access = nullptr;
        m_core = nullptr;
        m_menuPage = nullptr;
        m_orderPage = nullptr;
        m_clientPage = nullptr;
        m_root = nullptr;
        m_dialog = nullptr;
        m_fixture.reset();
    }

    QString u(const char *base) const { return m_fixture->u(base); }
    QVariant value(const QString &sql) const { return m_fixture->value(sql); }
    void exec(const QString &sql) { QVERIFY2(m_fixture->exec(sql), qPrintable(sql)); }
    void selectOrder(const QString &uuid) { m_fixture->selectOrder(uuid); }
    void setRights(const QString &access) { m_fixture->setRights(access); }

    std::unique_ptr<IAction> create(const QString &name, const QJsonObject &args = {})
    {
        return std::unique_ptr<IAction>(m_fixture->create(name, args));
    }

    // Runs the action to its end; false when it never ends.
    bool run(const QString &name, const QJsonObject &args = {})
    {
        std::unique_ptr<IAction> action = create(name, args);
        m_done = action->run();
        return awaitDone();
    }

    // Lets the events run until the last action's promise ends; false when it never does.
    bool awaitDone() { return awaitEnd(m_done); }

    QString outcome() const { return m_done.isCanceled() ? QStringLiteral("cancelled") : QStringLiteral("finished"); }

    // The ground of the order removal tests: the empty order o8 beside the fixture's, and o1 as
    // `setup` says: "out of work" (no item in work), "printed" (its pre-check printed) or
    // "no remove_item" (the waiter may not remove items).
    void prepareRemoval(const QString &setup)
    {
        const int removeItemRight = 27;
        QVERIFY(m_bench->fixture().addOrder(u("o8"), {{"shift_uuid", u("g2")}, {"number", "20"}, {"created_by", 1},
                                                      {"created_at", OrderFixture::at("18:00")}}));
        if (setup == QLatin1String("out of work"))
            exec(QStringLiteral("UPDATE receipt_item SET in_work = 0"));
        if (setup == QLatin1String("printed"))
            exec(QStringLiteral("UPDATE `order` SET is_printed_predcheck = 1 WHERE uuid = '%1'").arg(u("o1")));
        if (setup == QLatin1String("no remove_item"))
            setRights(rights({{removeItemRight, 'd'}}));
    }

    // The columns of the order removal tables and the rows both removals share; the row of a reason
    // picked for items in work is named `reasonRow` and dispatches `reasonFlows`, the paid order's row
    // is named `paidRow`.
    static void addRemovalRows(const char *reasonRow, const QStringList &reasonFlows, const char *paidRow)
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("dispatched");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<QStringList>>("shown");

        const QString question = removalQuestion();
        QTest::newRow("empty order removed at once") << "o8" << "" << QStringList() << QStringList()
                                                     << QStringList{"remove_order"} << "" << "finished"
                                                     << QList<QStringList>();
        QTest::newRow("nothing in work") << "o1" << "out of work" << QStringList{"accept"} << QStringList{question}
                                         << QStringList{"clear_order", "remove_order"} << "" << "finished"
                                         << QList<QStringList>();
        QTest::newRow(reasonRow) << "o1" << "" << QStringList{"accept", "wr9"} << QStringList{question, "cause"}
                                 << reasonFlows << "wr9" << "finished" << QList<QStringList>();
        QTest::newRow("question declined") << "o1" << "" << QStringList{"reject"} << QStringList{question}
                                           << QStringList() << "" << "cancelled" << QList<QStringList>();
        QTest::newRow("reason dismissed") << "o1" << "" << QStringList{"accept", "reject"}
                                          << QStringList{question, "cause"} << QStringList() << "" << "cancelled"
                                          << QList<QStringList>();
        QTest::newRow(paidRow) << "o2" << "" << QStringList() << QStringList() << QStringList() << "" << "finished"
                               << QList<QStringList>{{"Невозможно изменить заказ!", "Заказ оплачен", "error"}};
        QTest::newRow("no order named") << "" << "" << QStringList() << QStringList() << QStringList() << ""
                                        << "finished"
                                        << QList<QStringList>{{"Невозможно удалить заказ!", "Заказ не найден!", "error"}};
        QTest::newRow("removing items needs its right")
            << "o1" << "no remove_item" << QStringList() << QStringList() << QStringList() << "" << "finished"
            << QList<QStringList>{{"Недостаточно прав", "", "error"}};
    }

    // The question a removal asks before it clears an order with items, as the waiters note it.
    static QString removalQuestion() { return QStringLiteral("status: Необходимо очистить заказ"); }

    // What removing the order `named` dispatched: the flows in order, their arguments, and the order
    // gone once "remove_order" ran.
    void checkRemoval(const QStringList &dispatched, const QString &named, const QString &reason)
    {
        QCOMPARE(m_core->names(), dispatched);
        if (dispatched.contains("clear_order"))
            QCOMPARE(m_core->args("clear_order"), (QJsonObject{{"uuid", named}, {"reason_uuid", reason}}));
        if (dispatched.contains("change_receipt_item_in_work"))
            QCOMPARE(m_core->args("change_receipt_item_in_work"), (QJsonObject{{"uuid", named}}));
        if (dispatched.contains("remove_order")) {
            QCOMPARE(m_core->args("remove_order"), (QJsonObject{{"uuid", named}}));
            QVERIFY(!value(QStringLiteral("SELECT deleted_at FROM `order` WHERE uuid = '%1'").arg(named)).isNull());
        }
    }

    std::unique_ptr<ActionBench> m_fixture;
    // The bench's parts under the names the tests use.
    FlowBench *m_bench = nullptr;
    UserAccessService *m_access = nullptr;
    RecordingCore *m_core = nullptr;
    PageServices m_services;
    MenuPage *m_menuPage = nullptr;
    OrderPage *m_orderPage = nullptr;
    ClientPage *m_clientPage = nullptr;
    Pages m_pages;
    QObject *m_root = nullptr;
    StatusDialogStandIn *m_dialog = nullptr;
    QFuture<void> m_done;
};

} // namespace TestSupport

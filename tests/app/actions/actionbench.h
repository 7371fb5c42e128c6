#pragma once

#include "actionharness.h"
#include "actions/actionfactory.h"
#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/orderlogic.h"
#include "pages/client/clientpage.h"
#include "pages/menu/menupage.h"
#include "pages/order/orderpage.h"
#include "pages/pages.h"
#include "qmlappenv.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/useraccessservice.h"

#include <QDeadlineTimer>
#include <QThreadPool>
#include <QtTest>

#include <functional>
#include <memory>

namespace TestSupport {

// All rights granted but those given.
inline QString rights(QList<QPair<int, QChar>> grants = {})
{
    QString access(40, QLatin1Char('a'));
    for (const auto &[right, grant] : grants)
        access[right] = grant;
    return access;
}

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

// The ground the action tests stand on: the point database with the real flows behind a recording
// core, the pages an action reaches, the root window's status dialog, and the open order o1
// selected by a waiter with every right. Each test function gets a fresh one (setUp in init(),
// tearDown in cleanup()).
class ActionTestBase : public QObject
{
public:
    enum PageSet { MenuOnly = 0, WithOrderPage = 1, WithClientPage = 2 };

protected:
    void setUp(int pages = MenuOnly)
    {
        m_bench = std::make_unique<FlowBench>(&m_math);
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
        if (pages & WithOrderPage) {
            m_qmlEnv = std::make_unique<QmlAppEnv>(env, m_bench->logic());
            m_orderPage = std::make_unique<OrderPage>(m_qmlEnv.get(), env, m_services);
            m_pages.orderPage = m_orderPage.get();
        }
        if (pages & WithClientPage) {
            m_clientPage = std::make_unique<ClientPage>(env, m_services);
            m_pages.clientPage = m_clientPage.get();
        }
        m_dialog = new StatusDialogStandIn(&m_root);
        setRights(rights());
        selectOrder(u("o1"));
    }

    void tearDown()
    {
        // Work the actions left to the pages (the rewards recount) ends before the pages go.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        delete m_dialog;
        m_dialog = nullptr;
        m_pages = Pages();
        m_orderPage.reset();
        m_qmlEnv.reset();
        m_clientPage.reset();
        m_menuPage.reset();
        m_core.reset();
        m_access.reset();
        m_bench.reset();
    }

    QString u(const char *base) const { return m_bench->uuid(base); }
    QVariant value(const QString &sql) const { return m_bench->value(sql); }
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }

    void selectOrder(const QString &uuid)
    {
        m_bench->env()->order.set(m_bench->logic()->orderLogic(uuid).order().result());
        QCoreApplication::processEvents();
    }

    // A user equal by id is not stored again, so the rights go through a blank user.
    void setRights(const QString &access)
    {
        User user;
        user.id = 1;
        user.access = access;
        m_bench->env()->user.set(User());
        m_bench->env()->user.set(user);
    }

    std::unique_ptr<IAction> create(const QString &name, const QJsonObject &args = {})
    {
        return std::unique_ptr<IAction>(
            ActionFactory::create(name, args, m_core.get(), m_bench->env(), m_pages, m_services, &m_root));
    }

    // Runs the action to its end; false when it never ends.
    bool run(const QString &name, const QJsonObject &args = {})
    {
        std::unique_ptr<IAction> action = create(name, args);
        m_done = action->run();
        return awaitDone();
    }

    // Lets the events run until the last action's promise ends; false when it never does.
    bool awaitDone()
    {
        QDeadlineTimer deadline(20000);
        while (!m_done.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return m_done.isFinished();
    }

    QString outcome() const { return m_done.isCanceled() ? QStringLiteral("cancelled") : QStringLiteral("finished"); }

    EmptyMathCoreContext m_math;
    std::unique_ptr<FlowBench> m_bench;
    std::unique_ptr<UserAccessService> m_access;
    std::unique_ptr<RecordingCore> m_core;
    PageServices m_services;
    std::unique_ptr<MenuPage> m_menuPage;
    std::unique_ptr<QmlAppEnv> m_qmlEnv;
    std::unique_ptr<OrderPage> m_orderPage;
    std::unique_ptr<ClientPage> m_clientPage;
    Pages m_pages;
    QObject m_root;
    StatusDialogStandIn *m_dialog = nullptr;
    QFuture<void> m_done;
};

} // namespace TestSupport

#pragma once

#include "../actions/actionharness.h"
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
#include <QDeadlineTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace TestSupport {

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
// root window with "main.status_dialog", and the real flows behind a recording core.
class ActionBench
{
public:
    // The money view of the point is an empty one unless a test gives its own.
    explicit ActionBench(MathCoreContext *math = nullptr)
        : flows(math ? math : &m_math)
    {
        AppEnv *env = flows.env();
        access = std::make_unique<UserAccessService>(env);
        core = std::make_unique<CrashingCore>(env, &flows.services());
        services.businessAccessService = static_cast<BusinessAccessService *>(flows.services().businessAccessService);
        services.userAccessService = access.get();
        services.mathCoreService = static_cast<MathCoreService *>(flows.services().mathCoreService);
        services.logicService = flows.logic();
        qmlEnv = std::make_unique<QmlAppEnv>(env, flows.logic());
        orderPage = std::make_unique<OrderPage>(qmlEnv.get(), env, services);
        menuPage = std::make_unique<MenuPage>(nullptr, env, services, nullptr);
        clientPage = std::make_unique<ClientPage>(env, services);
        divideOrderPage = std::make_unique<DivideOrderPage>(env, services);
        pages.orderPage = orderPage.get();
        pages.menuPage = menuPage.get();
        pages.clientPage = clientPage.get();
        pages.divideOrderPage = divideOrderPage.get();
        dialog = new StatusDialogStandIn(&root);
        setRights(rights());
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

    // A rights string granting everything but the given rights, which get their own letters.
    static QString rights(QList<QPair<int, QChar>> grants = {})
    {
        QString access(40, QLatin1Char('a'));
        for (const auto &[right, grant] : grants)
            access[right] = grant;
        return access;
    }

    // A user equal by id is not stored again, so the rights go through a blank user.
    void setRights(const QString &rightsString)
    {
        User user;
        user.id = 1;
        user.access = rightsString;
        env()->user.set(User());
        env()->user.set(user);
    }

    void selectOrder(const QString &uuid)
    {
        env()->order.set(flows.logic()->orderLogic(uuid).order().result());
        QCoreApplication::processEvents();
    }

    // Starts the action as the core does; the bench keeps it until it is released.
    QFuture<void> start(const QString &name, const QJsonObject &args = {})
    {
        action.reset(ActionFactory::create(name, args, core.get(), env(), pages, services, &root));
        done = action->run();
        return done;
    }

    // Runs the action to its end; false when it never ends.
    bool run(const QString &name, const QJsonObject &args = {})
    {
        start(name, args);
        return waitForEnd();
    }

    bool waitForEnd()
    {
        QDeadlineTimer deadline(20000);
        while (!done.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return done.isFinished();
    }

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

} // namespace TestSupport

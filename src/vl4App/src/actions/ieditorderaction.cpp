#include "actions/ieditorderaction.h"

#include "actions/orderdangerousoperationexception.h"
#include "appcore/iappcore.h"
#include "dialogs/idialogbinding.h"
#include "logic/logicservice.h"
#include "pages/menu/menupage.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/textexception.h"

#include <QJsonObject>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

constexpr int kEditOrderRule = 6;
constexpr int kPrintedPrecheckRule = 7;
constexpr int kEditAfterCorrectionRule = 8;

// The checks wait there for the waiter's answers; the statements of the GUI thread keep the
// global pool.
QThreadPool *checkPool()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool();
        threads->setMaxThreadCount(16);
        threads->setExpiryTimeout(30000);
        return threads;
    }();
    return pool;
}

QString currentOrderUuid(const AppEnv *env)
{
    return env ? env->order.get().uuid() : QString();
}

} // namespace

// What a running check shares with its action: the confirmation, as long as the action lives.
struct IEditOrderAction::CheckState
{
    QMutex mutex;
    OrderDangerousOperationActionCommon *confirmation = nullptr;
};

IEditOrderAction::IEditOrderAction(IAppCore *core, const AppEnv *env, const Pages &pages, const PageServices &services,
                                   QObject *root)
    : IAction(core, env, pages, services, root), orderUuid(currentOrderUuid(env)),
      m_confirmation(orderUuid, core, pages, services), m_checkState(std::make_shared<CheckState>()),
      m_onOpenOrder(!orderUuid.isEmpty())
{
    m_checkState->confirmation = &m_confirmation;
    m_menuPageLeaving.watch(pages.menuPage, this);
    m_confirmation.keepToWaiter(signingOut());
    if (m_onOpenOrder)
        m_confirmation.keepToOpenOrder(env);
}

IEditOrderAction::IEditOrderAction(const QString &orderUuid, IAppCore *core, const AppEnv *env, const Pages &pages,
                                   const PageServices &services, QObject *root)
    : IAction(core, env, pages, services, root), orderUuid(orderUuid),
      m_confirmation(orderUuid, core, pages, services), m_checkState(std::make_shared<CheckState>()),
      m_onOpenOrder(false)
{
    m_checkState->confirmation = &m_confirmation;
    m_menuPageLeaving.watch(pages.menuPage, this);
    m_confirmation.keepToWaiter(signingOut());
}

IEditOrderAction::~IEditOrderAction()
{
    // A check still running finds no confirmation any more; one waiting on it is released by the
    // confirmation's own end.
    QMutexLocker locker(&m_checkState->mutex);
    m_checkState->confirmation = nullptr;
}

QFuture<void> IEditOrderAction::checkEditOrder(const QString &orderUuid, const QStringList &rights)
{
    return QtConcurrent::run(checkPool(), editOrderCheck(orderUuid, rights));
}

QThreadPool *IEditOrderAction::checkThreads()
{
    return checkPool();
}

std::function<void()> IEditOrderAction::editOrderCheck(const QString &orderUuid, const QStringList &rights) const
{
    UserAccessService *access = userAccessService;
    BusinessAccessService *rules = businessAccessService;
    const std::shared_ptr<CheckState> state = m_checkState;
    const SigningOut waiter = signingOut();
    return [access, rules, state, waiter, orderUuid, rights]() {
        // The rights judged are those of the waiter who asked. Once he has been signed out they are no one's to
        // judge, whoever is signed in now (another employee's PIN would be asked for an edit no one there asked
        // for), and the edit ends as on his backing out. Signed out while they are judged, the edit ends on the GUI
        // thread, where nothing is sent or shown for him any more.
        if (waiter.isSignedOut())
            throw OrderDangerousOperationException();
        QFuture<void> granted = access ? access->can(rights) : QtFuture::makeExceptionalFuture(AppException());
        try {
            granted.waitForFinished();
        } catch (const AppException &) {
            throw TextException(tr("Недостаточно прав"), QString());
        }
        if (granted.isCanceled())
            throw OrderDangerousOperationException();

        const BusinessRuleResult editable = rules->check(kEditOrderRule, orderUuid);
        if (!editable.allowed)
            throw TextException(tr("Невозможно изменить заказ!"), editable.message);

        for (const int rule : {kPrintedPrecheckRule, kEditAfterCorrectionRule}) {
            if (rules->check(rule, orderUuid).allowed)
                continue;
            QFuture<void> answer;
            {
                QMutexLocker locker(&state->mutex);
                if (!state->confirmation)
                    throw OrderDangerousOperationException();
                answer = state->confirmation->confirm(rule);
            }
            try {
                answer.waitForFinished();
            } catch (const TextException &e) {
                // No failure is consent: one without a text is a refusal too.
                if (e.message().isEmpty())
                    throw TextException(tr("Недостаточно прав"), QString());
                throw TextException(e.message(), e.description());
            }
            if (answer.isCanceled())
                throw OrderDangerousOperationException();
        }
    };
}

QFuture<void> IEditOrderAction::printCancelToDepartments()
{
    // The departments' printers are served by the hub terminal.
    constexpr int kHubAnswerMs = 10000;
    return onCanceledOnce(onFailedOnce(core->requestOnHub(QStringLiteral("change_receipt_item_in_work"),
                              QJsonObject{{QStringLiteral("uuid"), orderUuid}}, kHubAnswerMs), []() {}), []() {});
}

QFuture<FlowResult> IEditOrderAction::changeOrderClient(const QString &clientUuid, bool unpin)
{
    QJsonObject args;
    if (unpin)
        args.insert(QStringLiteral("un_pin_client"), true);
    else
        args.insert(QStringLiteral("client_uuid"), clientUuid);
    return dispatchOnOrder(QStringLiteral("change_order_client"), onThisOrder(args));
}

QJsonObject IEditOrderAction::onThisOrder(QJsonObject args) const
{
    if (!orderUuid.isEmpty() && !args.contains(QStringLiteral("order_uuid")))
        args.insert(QStringLiteral("order_uuid"), orderUuid);
    return args;
}

void IEditOrderAction::setPageEnabled(MenuPage *page, bool enabled)
{
    holdPage(page ? page->pageLock() : nullptr, !enabled);
}

QFuture<void> IEditOrderAction::runMenuEdit(MenuPage *page, const QString &flow, const QJsonObject &args,
                                            EditLock lock)
{
    const auto enable = [this, page, lock](bool enabled) {
        if (lock == EditLock::Page)
            setPageEnabled(page, enabled);
        else
            setPanelEnabled(page, enabled);
    };
    promise.start();
    QFuture<FlowResult> dispatched =
        unwrapOnce(thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order")}), this, [this, enable, flow, args]() {
            enable(false);
            return dispatchOnOrder(flow, onThisOrder(args));
        }));
    QFuture<void> chain = thenWhileAlive(dispatched, this, [this, enable](FlowResult) {
        enable(true);
        finishAction();
    });
    endOnFailure(chain, [enable]() { enable(true); });
    return promise.future();
}

void IEditOrderAction::applyReceiptDiscount(const QString &flow, std::function<QJsonObject()> args,
                                            SharedDialog *dialog, bool *applying)
{
    *applying = true;
    const auto ended = [this, dialog](const QString &title, const QString &text) {
        // The dialog goes with the action, so no later answer reaches an ended action; one another action has
        // claimed stays for it.
        dialog->close();
        showStatus(title, text);
        finishAction();
    };
    // The steps take their futures whole, so that a dismissed PIN request stays a cancellation.
    QFuture<FlowResult> applied =
        unwrapOnce(thenWhileAlive(userAccessService->can(QStringLiteral("edit_order")), this,
                       [this, flow, args](QFuture<void> granted) {
                           try {
                               granted.waitForFinished();
                           } catch (const AppException &) {
                               // In the translation context of the action that applies.
                               throw TextException(QCoreApplication::translate(metaObject()->className(),
                                                                               "Недостаточно прав"),
                                                   QString());
                           }
                           return dispatchOnOrder(flow, onThisOrder(args()));
                       }));
    onCanceledWhileAlive(thenWhileAlive(applied, this,
                   [this, dialog, ended](QFuture<FlowResult> done) {
                       try {
                           done.waitForFinished();
                       } catch (const AppException &e) {
                           ended(e.message(), e.description());
                           return;
                       } catch (...) {
                           ended(AppException().message(), QString());
                           return;
                       }
                       dialog->close();
                       finishAction();
                   }), this, [this, dialog, applying]() {
            *applying = false;
            // The PIN request was dismissed: the dialog stays open for another try, unless it has gone to another
            // action meanwhile or the order is no longer open, and nothing was sent.
            if (!dialog->isHeld() || !isOrderOpen()) {
                dialog->close();
                finishAction();
            }
        });
}

void IEditOrderAction::setPanelEnabled(MenuPage *page, bool enabled)
{
    holdPage(page ? page->panelLock() : nullptr, !enabled);
}

void IEditOrderAction::finishAction()
{
    DialogClaim::releaseAll(this);
    if (!promise.future().isFinished())
        promise.finish();
}

bool IEditOrderAction::isOrderOpen() const
{
    return !isSignedOut() && (!m_onOpenOrder || currentOrderUuid(env) == orderUuid);
}

QFuture<FlowResult> IEditOrderAction::dispatchOnOrder(const QString &flow, const QJsonObject &args)
{
    if (!m_sent && !isOrderOpen()) {
        QPromise<FlowResult> dropped;
        dropped.start();
        dropped.future().cancel();
        dropped.finish();
        return dropped.future();
    }
    m_sent = true;
    return core->dispatch(flow, args);
}

void IEditOrderAction::endOnFailure(QFuture<void> chain, std::function<void()> unlock)
{
    // The outcome is handed to the GUI thread through the application object and taken there only while
    // the action still lives: a continuation with the action as its context would post to an action that
    // may be gone by the time the chain ends.
    QPointer<IEditOrderAction> self(this);
    // The handler takes the future whole: a failure handler would pass a cancellation on as a success. The
    // chain's end is watched rather than attached with then(), which a chain ending on a pool thread as it is
    // attached could run twice; the result is cancelled too when the action is gone, and then nothing is done.
    onCanceledOnce(thenWhileAlive(chain, this,
                   [self, unlock](QFuture<void> ended) {
                       try {
                           ended.waitForFinished();
                           return;
                       } catch (const OrderDangerousOperationException &) {
                           // The waiter backed out: nothing to show.
                       } catch (const AppException &e) {
                           self->showStatus(e.message(), e.description());
                       } catch (...) {
                           self->showStatus(AppException().message(), QString());
                       }
                       unlock();
                       self->finishAction();
                   }), [self, unlock]() {
            if (!self)
                return;
            unlock();
            self->finishAction();
        });
}

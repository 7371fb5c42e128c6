#include "actions/orderdangerousoperationactioncommon.h"

#include "appcore/iappcore.h"
#include "dialogs/statusdialogbinding.h"
#include "pages/menu/menupage.h"
#include "services/env/appenv.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/textexception.h"

#include <QJsonObject>
#include <QMetaObject>

namespace {

constexpr int kPrintedPrecheckRule = 7;
constexpr int kEditAfterCorrectionRule = 8;

} // namespace

OrderDangerousOperationActionCommon::OrderDangerousOperationActionCommon(const QString &orderUuid, IAppCore *core,
                                                                         Pages pages, PageServices services)
    : QObject(nullptr), m_userAccess(services.userAccessService), m_core(core),
      m_promise(std::make_shared<QPromise<void>>()), m_orderUuid(orderUuid)
{
    if (pages.menuPage)
        m_menuPageQuestion = pages.menuPage->statusDialogBinding();
    m_menuPageLeaving.watch(pages.menuPage, this);
    attachBinding(m_menuPageQuestion);
}

OrderDangerousOperationActionCommon::~OrderDangerousOperationActionCommon()
{
    QMutexLocker locker(&m_mutex);
    // A check still waiting for the answer is released with a cancellation.
    cancel(m_promise);
}

void OrderDangerousOperationActionCommon::cancel(const Promise &promise)
{
    if (promise->future().isFinished())
        return;
    promise->future().cancel();
    promise->finish();
}

void OrderDangerousOperationActionCommon::attachBinding(StatusDialogBinding *binding)
{
    if (m_binding) {
        disconnect(m_binding, nullptr, this, nullptr);
        DialogClaim::release(m_binding, this);
    }
    m_binding = binding;
    if (m_binding)
        connect(m_binding, &IDialogBinding::rejected, this, &OrderDangerousOperationActionCommon::reject);
}

QFuture<void> OrderDangerousOperationActionCommon::confirm(int rule)
{
    Promise promise = std::make_shared<QPromise<void>>();
    promise->start();
    {
        QMutexLocker locker(&m_mutex);
        cancel(m_promise);
        m_promise = promise;
        m_rule = rule;
    }
    // The check asks from its pool thread. The question is put on the GUI thread, where the waiter leaves the
    // page or opens another order: judged on the pool, either could still come before the dialog opened.
    QMetaObject::invokeMethod(this, [this, promise, rule]() { ask(promise, rule); });
    return promise->future();
}

void OrderDangerousOperationActionCommon::ask(const Promise &promise, int rule)
{
    // A later question, or the end of the object, declined this one before it was put.
    if (promise->future().isFinished())
        return;
    // Once the waiter who asked has been signed out, the question would stand over the PIN page, or come to whoever
    // signed in next, for an edit he never asked for: the edit is declined, on whatever page it would be put.
    if (m_waiter.isSignedOut()) {
        cancel(promise);
        return;
    }

    QString title = tr("Заголовок");
    QString text = tr("Описание");
    if (rule == kPrintedPrecheckRule) {
        title = tr("Предчек распечатан");
        text = tr("Вы можете отменить предчек и продолжить");
    } else if (rule == kEditAfterCorrectionRule) {
        title = tr("Чек ожидает коррекции");
        text = tr("Вы можете продолжить");
    }

    StatusDialogBinding *binding = m_binding;
    // Put on the menu page once the waiter has left it or opened another order, the question would stand over the
    // page shown next, or speak of an order no longer open: the edit is declined instead, as on its cancel.
    const bool orderOpen = !m_env || m_env->order.get().uuid() == m_orderUuid;
    if (binding && binding == m_menuPageQuestion && (m_menuPageLeaving.isLeft() || !orderOpen)) {
        cancel(promise);
        return;
    }
    if (!binding || !binding->hasView()) {
        promise->setException(TextException(title, tr("Откройте заказ, чтобы продолжить")));
        promise->finish();
        return;
    }

    DialogClaim::claim(binding, this, [this]() { declined(); });
    binding->setText(title);
    binding->setIsError(true);
    binding->setAcceptText(tr("Продолжить"));
    binding->setVisibleAccept(true);
    disconnect(binding, &IDialogBinding::accepted, this, nullptr);
    const bool mayGoOn = m_userAccess && m_userAccess->accessTo(QStringLiteral("order_dangerous_operation"));
    if (mayGoOn) {
        binding->setVisibleCancel(true);
        binding->setAcceptType(QStringLiteral("attention"));
        binding->setBody(text);
        connect(binding, &IDialogBinding::accepted, this, &OrderDangerousOperationActionCommon::accept);
    } else {
        // Only the title and one button, which declines.
        binding->setVisibleCancel(false);
        binding->setAcceptType(QStringLiteral("secondary"));
        binding->setBody(QString());
        connect(binding, &IDialogBinding::accepted, this, &OrderDangerousOperationActionCommon::reject);
    }
    binding->open();
}

bool OrderDangerousOperationActionCommon::takeAnswer()
{
    if (!m_binding || !DialogClaim::holds(m_binding, this))
        return false;
    DialogClaim::release(m_binding, this);
    return true;
}

void OrderDangerousOperationActionCommon::declined()
{
    QMutexLocker locker(&m_mutex);
    cancel(m_promise);
}

void OrderDangerousOperationActionCommon::accept()
{
    if (!takeAnswer())
        return;
    Promise promise;
    int rule = 0;
    {
        QMutexLocker locker(&m_mutex);
        promise = m_promise;
        rule = m_rule;
    }
    IAppCore *core = m_core;
    const QString orderUuid = m_orderUuid;
    QFuture<void> rights = m_userAccess ? m_userAccess->can(QStringLiteral("order_dangerous_operation"))
                                        : QtFuture::makeExceptionalFuture(AppException());

    // Promise and values are copied into the chain: it may outlive this object, so its steps are taken on the
    // application object, their ends watched rather than attached with then(), which a future ending on a pool
    // thread as it is attached could run twice. The steps take their futures whole, so that a dismissed PIN
    // request stays a cancellation.
    QObject *app = QCoreApplication::instance();
    QFuture<FlowResult> cancelled =
        unwrapOnce(thenWhileAlive(rights, app, [core, rule, orderUuid](QFuture<void> granted) -> QFuture<FlowResult> {
                  try {
                      granted.waitForFinished();
                  } catch (const AppException &) {
                      // A refusal never reaches the check as a text it could take for consent.
                      throw TextException(tr("Недостаточно прав"), QString());
                  }
                  if (rule == kPrintedPrecheckRule)
                      return core->dispatch(QStringLiteral("cancel_precheck"),
                                            QJsonObject{{QStringLiteral("order_uuid"), orderUuid}});
                  return QtFuture::makeReadyFuture(FlowResult());
              }));
    onCanceledOnce(thenWhileAlive(cancelled, app,
              [promise](QFuture<FlowResult> done) {
                  try {
                      done.waitForFinished();
                  } catch (const AppException &e) {
                      promise->setException(TextException(e.message(), e.description()));
                  } catch (...) {
                      promise->setException(TextException(AppException().message(), QString()));
                  }
                  promise->finish();
              }), [promise]() { cancel(promise); });
}

void OrderDangerousOperationActionCommon::reject()
{
    if (!takeAnswer())
        return;
    declined();
}

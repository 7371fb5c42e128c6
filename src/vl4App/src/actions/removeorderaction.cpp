#include "actions/removeorderaction.h"

#include "appcore/iappcore.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "pages/order/orderpage.h"
#include "pages/pages.h"
#include "shared/alivecontinuation.h"

RemoveOrderAction::RemoveOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                                     const PageServices &services, QObject *root)
    : IEditOrderAction(args.value(QStringLiteral("order_uuid")).toString(), core, env, pages, services, root),
      m_orderPage(pages.orderPage)
{
    StatusDialogBinding *question = m_orderPage->statusDialogBinding();
    CauseDialogBinding *reason = m_orderPage->causeDialogBinding();
    attachConfirmationBinding(question);
    connect(question, &IDialogBinding::accepted, this, &RemoveOrderAction::clearOrderClicked);
    connect(reason, &CauseDialogBinding::causeClicked, this, &RemoveOrderAction::causeClicked);
    connect(question, &IDialogBinding::rejected, this, &RemoveOrderAction::reject);
    connect(reason, &IDialogBinding::rejected, this, &RemoveOrderAction::reject);
}

void RemoveOrderAction::setPageEnabled(bool enabled)
{
    m_orderPage->setPageEnabled(enabled);
}

QFuture<void> RemoveOrderAction::run()
{
    promise.start();
    if (orderUuid.isEmpty()) {
        // Without the order named, the rules would judge whatever order is selected.
        showStatus(tr("Невозможно удалить заказ!"), tr("Заказ не найден!"));
        finishAction();
        return promise.future();
    }
    auto count = std::make_shared<int>(0);
    QFuture<void> checked =
        logicService->orderLogic(orderUuid)
            .receiptItemCount()
            .then([this, count](int items) {
                *count = items;
                QStringList rights{QStringLiteral("edit_order"), QStringLiteral("remove_order")};
                if (items > 0)
                    rights << QStringLiteral("remove_item");
                return checkEditOrder(orderUuid, rights);
            })
            .unwrap();
    QFuture<void> chain =
        thenWhileAlive(checked, this,
                  [this, count]() {
                      if (*count <= 0) {
                          setPageEnabled(false);
                          return removeOrder();
                      }
                      StatusDialogBinding *question = m_orderPage->statusDialogBinding();
                      question->setText(tr("Необходимо очистить заказ"));
                      question->setBody(QString());
                      question->setAcceptType(QStringLiteral("attention"));
                      question->setAcceptText(tr("Очистить"));
                      question->setIsError(true);
                      question->setVisibleCancel(true);
                      question->setVisibleAccept(true);
                      m_asking = Asking::ClearOrder;
                      question->open();
                      return QtFuture::makeReadyFuture();
                  })
            .unwrap();
    endOnFailure(chain, [this]() { setPageEnabled(true); });
    return promise.future();
}

void RemoveOrderAction::clearOrderClicked()
{
    if (m_asking != Asking::ClearOrder)
        return;
    m_asking = Asking::Nothing;
    // Every failure here ends the action, the question's own too: no action is left waiting on a
    // later answer.
    QFuture<void> chain =
        thenWhileAlive(logicService->orderLogic(orderUuid).haveItemsInWork(), this,
                  [this](bool inWork) {
                      if (inWork) {
                          m_asking = Asking::Reason;
                          m_orderPage->causeDialogBinding()->open();
                          return QtFuture::makeReadyFuture();
                      }
                      setPageEnabled(false);
                      return thenWhileAlive(core->dispatch(QStringLiteral("clear_order"),
                                                           QJsonObject{{QStringLiteral("uuid"), orderUuid},
                                                                       {QStringLiteral("reason_uuid"), QString()}}),
                                            this, [this](FlowResult) { return removeOrder(); })
                          .unwrap();
                  })
            .unwrap();
    endOnFailure(chain, [this]() { setPageEnabled(true); });
}

void RemoveOrderAction::causeClicked(QString reasonUuid)
{
    if (m_asking != Asking::Reason)
        return;
    m_asking = Asking::Nothing;
    m_orderPage->causeDialogBinding()->close();
    setPageEnabled(false);
    QFuture<void> printed =
        core->dispatch(QStringLiteral("clear_order"),
                       QJsonObject{{QStringLiteral("uuid"), orderUuid}, {QStringLiteral("reason_uuid"), reasonUuid}})
            .then([this](FlowResult) { return printCancelToDepartments(); })
            .unwrap();
    QFuture<void> chain = thenWhileAlive(printed, this, [this]() { return removeOrder(); }).unwrap();
    endOnFailure(chain, [this]() { setPageEnabled(true); });
}

QFuture<void> RemoveOrderAction::removeOrder()
{
    return thenWhileAlive(
        core->dispatch(QStringLiteral("remove_order"), QJsonObject{{QStringLiteral("uuid"), orderUuid}}), this,
        [this](FlowResult) {
            setPageEnabled(true);
            m_orderPage->causeDialogBinding()->close();
            finishAction();
        });
}

void RemoveOrderAction::reject()
{
    if (m_asking == Asking::Nothing)
        return;
    m_asking = Asking::Nothing;
    setPageEnabled(true);
    promise.future().cancel();
    finishAction();
}

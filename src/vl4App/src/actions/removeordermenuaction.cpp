#include "actions/removeordermenuaction.h"

#include "appcore/iappcore.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "pages/menu/menupage.h"
#include "shared/alivecontinuation.h"

RemoveOrderMenuAction::RemoveOrderMenuAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                             const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_orderUuid(args.value(QStringLiteral("order_uuid")).toString())
{
    StatusDialogBinding *question = m_menuPage->statusDialogBinding();
    CauseDialogBinding *reason = m_menuPage->causeDialogBinding();
    connect(question, &IDialogBinding::accepted, this, &RemoveOrderMenuAction::clearOrderClicked);
    connect(question, &IDialogBinding::rejected, this, &RemoveOrderMenuAction::reject);
    connect(reason, &CauseDialogBinding::causeClicked, this, &RemoveOrderMenuAction::causeClicked);
    connect(reason, &IDialogBinding::rejected, this, &RemoveOrderMenuAction::reject);
}

QFuture<void> RemoveOrderMenuAction::run()
{
    promise.start();
    if (m_orderUuid.isEmpty()) {
        // Without the order named, the rules would judge whatever order is selected.
        showStatus(tr("Невозможно удалить заказ!"), tr("Заказ не найден!"));
        finishAction();
        return promise.future();
    }
    auto count = std::make_shared<int>(0);
    QFuture<void> checked =
        thenWhileAlive(logicService->orderLogic(m_orderUuid).receiptItemCount(), this,
                  [this, count](int items) {
                      *count = items;
                      QStringList rights{QStringLiteral("edit_order"), QStringLiteral("remove_order")};
                      if (items > 0)
                          rights << QStringLiteral("remove_item");
                      return checkEditOrder(m_orderUuid, rights);
                  })
            .unwrap();
    QFuture<void> chain =
        thenWhileAlive(checked, this,
                  [this, count]() {
                      if (*count <= 0) {
                          setPageEnabled(m_menuPage, false);
                          return removeOrder();
                      }
                      StatusDialogBinding *question = m_menuPage->statusDialogBinding();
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
    endOnFailure(chain, [this]() { setPageEnabled(m_menuPage, true); });
    return promise.future();
}

void RemoveOrderMenuAction::clearOrderClicked()
{
    if (m_asking != Asking::ClearOrder)
        return;
    m_asking = Asking::Nothing;
    QFuture<void> chain =
        thenWhileAlive(logicService->orderLogic(m_orderUuid).haveItemsInWork(), this,
                  [this](bool inWork) {
                      if (inWork) {
                          m_asking = Asking::Reason;
                          m_menuPage->causeDialogBinding()->open();
                          return QtFuture::makeReadyFuture();
                      }
                      setPageEnabled(m_menuPage, false);
                      return thenWhileAlive(core->dispatch(QStringLiteral("clear_order"),
                                                           QJsonObject{{QStringLiteral("uuid"), m_orderUuid},
                                                                       {QStringLiteral("reason_uuid"), QString()}}),
                                            this, [this](FlowResult) { return removeOrder(); })
                          .unwrap();
                  })
            .unwrap();
    endOnFailure(chain, [this]() { setPageEnabled(m_menuPage, true); });
}

void RemoveOrderMenuAction::causeClicked(QString reasonUuid)
{
    if (m_asking != Asking::Reason)
        return;
    m_asking = Asking::Nothing;
    m_menuPage->causeDialogBinding()->close();
    QFuture<void> chain =
        thenWhileAlive(core->dispatch(QStringLiteral("clear_order"), QJsonObject{{QStringLiteral("uuid"), m_orderUuid},
                                                                                  {QStringLiteral("reason_uuid"), reasonUuid}}),
                       this, [this](FlowResult) { return removeOrder(); })
            .unwrap();
    endOnFailure(chain, [this]() { setPageEnabled(m_menuPage, true); });
}

QFuture<void> RemoveOrderMenuAction::removeOrder()
{
    return thenWhileAlive(
        core->dispatch(QStringLiteral("remove_order"), QJsonObject{{QStringLiteral("uuid"), m_orderUuid}}), this,
        [this](FlowResult) {
            setPageEnabled(m_menuPage, true);
            m_menuPage->causeDialogBinding()->close();
            emit m_menuPage->ordersEnded();
            finishAction();
        });
}

void RemoveOrderMenuAction::reject()
{
    if (m_asking == Asking::Nothing)
        return;
    m_asking = Asking::Nothing;
    setPageEnabled(m_menuPage, true);
    promise.future().cancel();
    finishAction();
}

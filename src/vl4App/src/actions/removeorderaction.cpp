#include "actions/removeorderaction.h"

#include "pages/order/orderpage.h"
#include "pages/pages.h"
#include "shared/alivecontinuation.h"

RemoveOrderAction::RemoveOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                                     const PageServices &services, QObject *root)
    : RemoveOrderActionBase(OnRemovedOrder(), args.value(QStringLiteral("order_uuid")).toString(),
                            pages.orderPage->statusDialogBinding(), pages.orderPage->causeDialogBinding(), core, env,
                            pages, services, root),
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

void RemoveOrderAction::clearOrderClicked()
{
    clearAccepted();
}

void RemoveOrderAction::causeClicked(QString reasonUuid)
{
    reasonPicked(reasonUuid);
}

void RemoveOrderAction::reject()
{
    rejected();
}

void RemoveOrderAction::enablePage(bool enabled)
{
    holdPage(m_orderPage->pageLock(), !enabled);
}

QFuture<void> RemoveOrderAction::clearWithReason(const QString &reasonUuid)
{
    enablePage(false);
    return unwrapOnce(thenWhileAlive(clearOrder(reasonUuid), this, [this](FlowResult) { return printCancelToDepartments(); }));
}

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
    attachConfirmationBinding(m_orderPage->statusDialogBinding());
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

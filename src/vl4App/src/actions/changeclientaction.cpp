#include "actions/changeclientaction.h"

#include "appcore/iappcore.h"
#include "pages/client/clientpage.h"
#include "pages/menu/menupage.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

ChangeClientAction::ChangeClientAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                                       const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_clientPage(pages.clientPage), m_menuPage(pages.menuPage),
      m_clientUuid(args.value(QStringLiteral("client_uuid")).toString()),
      m_unpin(args.value(QStringLiteral("un_pin_client")).toBool())
{
}

void ChangeClientAction::setClientPageEnabled(bool enabled)
{
    holdPage(m_clientPage ? m_clientPage->pageLock() : nullptr, !enabled);
}

QFuture<void> ChangeClientAction::run()
{
    promise.start();
    setClientPageEnabled(false);
    // The client's discount must not land on an order that may not be edited.
    QFuture<FlowResult> flow = unwrapOnce(thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order")}), this,
                                              [this]() { return changeOrderClient(m_clientUuid, m_unpin); }));
    QFuture<void> chain = thenWhileAlive(flow, this, [this](FlowResult) {
        setClientPageEnabled(true);
        if (m_menuPage)
            m_menuPage->rewardsMenuViewModel()->updateEnabled();
        if (!m_clientUuid.isEmpty() && m_clientPage)
            emit m_clientPage->clientSelected();
        finishAction();
    });
    endOnFailure(chain, [this]() { setClientPageEnabled(true); });
    return promise.future();
}

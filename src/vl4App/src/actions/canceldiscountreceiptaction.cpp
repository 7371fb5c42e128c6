#include "actions/canceldiscountreceiptaction.h"

#include "appcore/iappcore.h"
#include "pages/menu/menupage.h"
#include "shared/alivecontinuation.h"

CancelDiscountReceiptAction::CancelDiscountReceiptAction(const QJsonObject &, IAppCore *core, const AppEnv *env,
                                                         const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage)
{
}

QFuture<void> CancelDiscountReceiptAction::run()
{
    promise.start();
    QFuture<FlowResult> flow = thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order")}), this, [this]() {
                                   setPageEnabled(m_menuPage, false);
                                   return core->dispatch(QStringLiteral("undo_discount_receipt"), QJsonObject());
                               }).unwrap();
    QFuture<void> chain = thenWhileAlive(flow, this, [this](FlowResult) {
        setPageEnabled(m_menuPage, true);
        finishAction();
    });
    endOnFailure(chain, [this]() { setPageEnabled(m_menuPage, true); });
    return promise.future();
}

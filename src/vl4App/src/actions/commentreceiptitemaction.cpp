#include "actions/commentreceiptitemaction.h"

#include "appcore/iappcore.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "shared/alivecontinuation.h"

CommentReceiptItemAction::CommentReceiptItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                       const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_uuids(args.value(QStringLiteral("uuids_array")).toArray()),
      m_comment(args.value(QStringLiteral("comment")).toString())
{
}

QFuture<void> CommentReceiptItemAction::run()
{
    promise.start();
    QFuture<FlowResult> flow = thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order")}), this, [this]() {
                                   setPageEnabled(m_menuPage, false);
                                   return core->dispatch(QStringLiteral("change_receipt_item_comment"),
                                                         {{QStringLiteral("comment"), m_comment},
                                                          {QStringLiteral("uuids_array"), m_uuids}});
                               }).unwrap();
    QFuture<void> chain = thenWhileAlive(flow, this, [this](FlowResult) {
        setPageEnabled(m_menuPage, true);
        finishAction();
    });
    endOnFailure(chain, [this]() { setPageEnabled(m_menuPage, true); });
    return promise.future();
}

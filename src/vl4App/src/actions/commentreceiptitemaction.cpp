/*
 * Passes the comment and item uuids from the action's arguments to the change_receipt_item_comment
 * flow through runMenuEdit(); a missing argument becomes an empty text or an empty list and is
 * sent on as such.
 */
#include "actions/commentreceiptitemaction.h"

#include "pages/menu/menupage.h"
#include "pages/pages.h"

CommentReceiptItemAction::CommentReceiptItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                       const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_uuids(args.value(QStringLiteral("uuids_array")).toArray()),
      m_comment(args.value(QStringLiteral("comment")).toString())
{
}

QFuture<void> CommentReceiptItemAction::run()
{
    return runMenuEdit(m_menuPage, QStringLiteral("change_receipt_item_comment"),
                       {{QStringLiteral("comment"), m_comment}, {QStringLiteral("uuids_array"), m_uuids}});
}

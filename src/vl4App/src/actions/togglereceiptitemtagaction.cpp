#include "actions/togglereceiptitemtagaction.h"

#include "pages/menu/menupage.h"
#include "pages/pages.h"

ToggleReceiptItemTagAction::ToggleReceiptItemTagAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                                       const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_uuids(args.value(QStringLiteral("uuids_array")).toArray()),
      m_tagUuid(args.value(QStringLiteral("menu_tag_uuid")).toString())
{
}

QFuture<void> ToggleReceiptItemTagAction::run()
{
    return runMenuEdit(m_menuPage, QStringLiteral("toggle_receipt_item_tag"),
                       {{QStringLiteral("uuids_array"), m_uuids}, {QStringLiteral("menu_tag_uuid"), m_tagUuid}});
}

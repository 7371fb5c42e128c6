#include "actions/removeordermenuaction.h"

#include "pages/menu/menupage.h"
#include "pages/pages.h"

RemoveOrderMenuAction::RemoveOrderMenuAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                             const Pages &pages, const PageServices &services, QObject *root)
    : RemoveOrderActionBase(args.value(QStringLiteral("order_uuid")).toString(), pages.menuPage->statusDialogBinding(),
                            pages.menuPage->causeDialogBinding(), core, env, pages, services, root),
      m_menuPage(pages.menuPage)
{
}

void RemoveOrderMenuAction::enablePage(bool enabled)
{
    setPageEnabled(m_menuPage, enabled);
}

void RemoveOrderMenuAction::orderRemoved()
{
    emit m_menuPage->ordersEnded();
}

#include "actions/canceldiscountreceiptaction.h"

#include "pages/menu/menupage.h"

CancelDiscountReceiptAction::CancelDiscountReceiptAction(const QJsonObject &, IAppCore *core, const AppEnv *env,
                                                         const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage)
{
}

QFuture<void> CancelDiscountReceiptAction::run()
{
    return runMenuEdit(m_menuPage, QStringLiteral("undo_discount_receipt"), QJsonObject());
}

#include "actions/removeordermenuaction.h"

#include "pages/menu/menupage.h"
#include "pages/pages.h"

RemoveOrderMenuAction::RemoveOrderMenuAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                             const Pages &pages, const PageServices &services, QObject *root)
    : RemoveOrderActionBase(args.value(QStringLiteral("order_uuid")).toString(), pages.menuPage->statusDialogBinding(),
                            pages.menuPage->causeDialogBinding(), core, env, pages, services, root),
      m_menuPage(pages.menuPage)
{
    StatusDialogBinding *question = m_menuPage->statusDialogBinding();
    CauseDialogBinding *reason = m_menuPage->causeDialogBinding();
    connect(question, &IDialogBinding::accepted, this, &RemoveOrderMenuAction::clearOrderClicked);
    connect(question, &IDialogBinding::rejected, this, &RemoveOrderMenuAction::reject);
    connect(reason, &CauseDialogBinding::causeClicked, this, &RemoveOrderMenuAction::causeClicked);
    connect(reason, &IDialogBinding::rejected, this, &RemoveOrderMenuAction::reject);
}

void RemoveOrderMenuAction::clearOrderClicked()
{
    clearAccepted();
}

void RemoveOrderMenuAction::causeClicked(QString reasonUuid)
{
    reasonPicked(reasonUuid);
}

void RemoveOrderMenuAction::reject()
{
    rejected();
}

void RemoveOrderMenuAction::enablePage(bool enabled)
{
    setPageEnabled(m_menuPage, enabled);
}

void RemoveOrderMenuAction::orderRemoved()
{
    emit m_menuPage->ordersEnded();
}

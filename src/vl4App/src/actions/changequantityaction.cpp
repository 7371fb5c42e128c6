#include "actions/changequantityaction.h"

#include "appcore/iappcore.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/alivecontinuation.h"

namespace {

constexpr int kDeletedReasonRule = 14;

} // namespace

ChangeQuantityAction::ChangeQuantityAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                           const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root),
      m_oldQuantity(args.value(QStringLiteral("old_qty")).toDouble()),
      m_quantity(args.value(QStringLiteral("qty")).toDouble()),
      m_isBulk(args.value(QStringLiteral("is_bulk")).toBool()),
      m_uuids(args.value(QStringLiteral("uuids_array")).toArray()), m_menuPage(pages.menuPage)
{
    CauseDialogBinding *cause = m_menuPage->causeDialogBinding();
    connect(cause, &CauseDialogBinding::causeClicked, this, &ChangeQuantityAction::causeClicked);
    connect(cause, &IDialogBinding::rejected, this, &ChangeQuantityAction::reject);
}

void ChangeQuantityAction::changed()
{
    m_menuPage->rewardsMenuViewModel()->updateEnabled();
    setPanelEnabled(m_menuPage, true);
    finishAction();
}

QFuture<void> ChangeQuantityAction::run()
{
    promise.start();
    // Runs in the check's pool task once it passed, and waits there for the rule and the flow.
    QFuture<void> chain = checkEditOrderThen(QString(), {QStringLiteral("edit_order")}, [this]() {
        const QJsonObject list =
            onThisOrder({{QStringLiteral("qty"), m_quantity}, {QStringLiteral("uuids_array"), m_uuids}});
        const QJsonObject single = onThisOrder(
            {{QStringLiteral("qty"), m_quantity},
             {QStringLiteral("uuid"), m_uuids.isEmpty() ? QString() : m_uuids.first().toString()}});
        setPanelEnabled(m_menuPage, false);
        const bool lowering = m_oldQuantity > m_quantity;
        if (lowering) {
            const QVariantMap value{{QStringLiteral("count"), m_oldQuantity - m_quantity},
                                    {QStringLiteral("item_uuids"), m_uuids}};
            if (!businessAccessService->check(kDeletedReasonRule, value).allowed) {
                m_askedForReason = true;
                m_menuPage->causeDialogBinding()->open();
                return;
            }
        }
        if (m_isBulk)
            core->dispatch(QStringLiteral("change_receipt_item_bulk_qty"), single).waitForFinished();
        else
            core->dispatch(lowering ? QStringLiteral("down_receipt_item_qty") : QStringLiteral("up_receipt_item_qty"), list)
                .waitForFinished();
        changed();
    });
    endOnFailure(chain, [this]() { setPanelEnabled(m_menuPage, true); });
    return promise.future();
}

void ChangeQuantityAction::causeClicked(QString cause)
{
    if (!m_askedForReason.exchange(false))
        return;
    m_menuPage->causeDialogBinding()->close();
    const QJsonObject args = onThisOrder({{QStringLiteral("uuids_array"), m_uuids},
                                          {QStringLiteral("qty"), m_quantity},
                                          {QStringLiteral("reason_uuid"), cause}});
    QFuture<void> chain = thenWhileAlive(
        core->dispatch(m_isBulk ? QStringLiteral("change_receipt_item_bulk_qty") : QStringLiteral("down_receipt_item_qty"),
                       args),
        this, [this](FlowResult) { changed(); });
    endOnFailure(chain, [this]() { setPanelEnabled(m_menuPage, true); });
}

void ChangeQuantityAction::reject()
{
    if (!m_askedForReason.exchange(false))
        return;
    disconnect(m_menuPage->causeDialogBinding(), &IDialogBinding::rejected, this, &ChangeQuantityAction::reject);
    setPanelEnabled(m_menuPage, true);
    finishAction();
}

#include "actions/changequantityaction.h"

#include "actions/actionending.h"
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
      m_uuids(args.value(QStringLiteral("uuids_array")).toArray()), m_menuPage(pages.menuPage),
      m_reasons(m_menuPage->causeDialogBinding(), this)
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

bool ChangeQuantityAction::reasonNeeded() const
{
    if (m_oldQuantity <= m_quantity)
        return false;
    const QVariantMap value{{QStringLiteral("count"), m_oldQuantity - m_quantity},
                            {QStringLiteral("item_uuids"), m_uuids}};
    return !businessAccessService->check(kDeletedReasonRule, value).allowed;
}

void ChangeQuantityAction::dispatchChange(const QString &flow, const QJsonObject &args)
{
    QFuture<void> chain =
        thenWhileAlive(dispatchOnOrder(flow, onThisOrder(args)), this, [this](FlowResult) { changed(); });
    endOnFailure(chain, [this]() { setPanelEnabled(m_menuPage, true); });
}

QFuture<void> ChangeQuantityAction::run()
{
    promise.start();
    // Whether a lower quantity needs a reason is weighed in the check's pool task once it passed, where the
    // rule's queries wait; the change goes on here, on the thread the action lives and ends on.
    QFuture<bool> weighed = checkEditOrderThen(QString(), {QStringLiteral("edit_order")}, [this]() {
        setPanelEnabled(m_menuPage, false);
        return reasonNeeded();
    });
    QFuture<void> chain = thenLaterWhileAlive(weighed, this, [this](bool needed) {
        if (needed) {
            // The reasons are asked on the menu page: with the page left or the order changed, the change ends as
            // on their cancel.
            if (!mayAskOnMenuPage()) {
                cancelled();
                return;
            }
            m_reasons.claim([this]() { cancelled(); });
            m_reasons.open();
            return;
        }
        if (m_isBulk) {
            dispatchChange(QStringLiteral("change_receipt_item_bulk_qty"),
                           {{QStringLiteral("qty"), m_quantity},
                            {QStringLiteral("uuid"), m_uuids.isEmpty() ? QString() : m_uuids.first().toString()}});
            return;
        }
        const bool lowering = m_oldQuantity > m_quantity;
        dispatchChange(lowering ? QStringLiteral("down_receipt_item_qty") : QStringLiteral("up_receipt_item_qty"),
                       {{QStringLiteral("qty"), m_quantity}, {QStringLiteral("uuids_array"), m_uuids}});
    });
    endOnFailure(chain, [this]() { setPanelEnabled(m_menuPage, true); });
    return promise.future();
}

void ChangeQuantityAction::causeClicked(QString cause)
{
    if (!m_reasons.isHeld())
        return;
    m_reasons.close();
    dispatchChange(m_isBulk ? QStringLiteral("change_receipt_item_bulk_qty") : QStringLiteral("down_receipt_item_qty"),
                   {{QStringLiteral("uuids_array"), m_uuids},
                    {QStringLiteral("qty"), m_quantity},
                    {QStringLiteral("reason_uuid"), cause}});
}

void ChangeQuantityAction::reject()
{
    if (m_reasons.isHeld())
        cancelled();
}

void ChangeQuantityAction::cancelled()
{
    setPanelEnabled(m_menuPage, true);
    finishAction();
}

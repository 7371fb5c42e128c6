/*
 * Takes quantity off one order line: the right to edit is checked together with whether a
 * write-off reason is needed, the reasons dialog is asked if so, and the removal flow is
 * dispatched. The reason comes from the arguments or from the dialog's causeClicked signal, and
 * both ways meet in dispatchRemoval(). The item info dialog is disabled at the start of run(), so
 * success, failure and cancel each have to enable it again.
 */
#include "actions/downreceiptitemaction.h"

#include "actions/actionending.h"
#include "appcore/iappcore.h"
#include "logic/logicservice.h"
#include "logic/receiptitemlogic.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/alivecontinuation.h"

namespace {

// A refusal by this rule does not forbid the removal: reasonNeeded() reads it as a reason being
// required.
constexpr int kDeletedReasonRule = 14;

} // namespace

// m_reasons is built from m_menuPage, so m_menuPage must stay declared before it, and
// pages.menuPage must not be null.
DownReceiptItemAction::DownReceiptItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                             const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_itemUuid(args.value(QStringLiteral("uuid")).toString()),
      m_cause(args.value(QStringLiteral("cause")).toString()), m_quantity(args.value(QStringLiteral("qty")).toDouble()),
      m_isBulk(args.value(QStringLiteral("is_bulk")).toBool()),
      m_uuids(args.value(QStringLiteral("uuids_array")).toArray()), m_menuPage(pages.menuPage),
      m_reasons(m_menuPage->causeDialogBinding(), this)
{
    CauseDialogBinding *cause = m_menuPage->causeDialogBinding();
    connect(cause, &CauseDialogBinding::causeClicked, this, &DownReceiptItemAction::causeClicked);
    connect(cause, &IDialogBinding::rejected, this, &DownReceiptItemAction::reject);
}

void DownReceiptItemAction::setInfoEnabled(bool enabled)
{
    m_menuPage->receiptItemInfoDialogBinding()->setEnabled(enabled);
}

QJsonObject DownReceiptItemAction::flowArgs(const QString &reasonUuid) const
{
    return onThisOrder({{QStringLiteral("uuid"), m_itemUuid},
                        {QStringLiteral("qty"), m_quantity},
                        {QStringLiteral("is_bulk"), m_isBulk},
                        {QStringLiteral("reason_uuid"), reasonUuid},
                        {QStringLiteral("uuids_array"), m_uuids}});
}

QString DownReceiptItemAction::flowKey() const
{
    return m_isBulk ? QStringLiteral("change_receipt_item_bulk_qty") : QStringLiteral("down_receipt_item_qty");
}

bool DownReceiptItemAction::reasonNeeded() const
{
    // A bulk item is judged by its own in_work flag alone; the uuids and the rule are not
    // consulted.
    if (m_isBulk)
        return logicService->receiptItemLogic(m_itemUuid).item().result().in_work();
    // The quantity that goes, so that the items out of work are weighed against quantities, never
    // against a count of rows.
    QList<QString> uuids;
    for (const QJsonValue &uuid : m_uuids)
        uuids << uuid.toString();
    double lineQuantity = 0;
    if (!uuids.isEmpty()) {
        for (const ReceiptItem &item : logicService->receiptItemLogic(QString()).listByUuids(uuids).result())
            lineQuantity += item.quantity();
    }
    // m_quantity is what stays on the line: for items of quantity 2 and 1 with m_quantity 1, the
    // count is 3 - 1 = 2.
    const QVariantMap value{{QStringLiteral("count"), lineQuantity - m_quantity},
                            {QStringLiteral("item_uuids"), m_uuids}};
    return !businessAccessService->check(kDeletedReasonRule, value).allowed;
}

void DownReceiptItemAction::dispatchRemoval(const QString &reasonUuid)
{
    QFuture<void> chain = thenWhileAlive(dispatchOnOrder(flowKey(), flowArgs(reasonUuid)), this, [this](FlowResult) {
        m_menuPage->rewardsMenuViewModel()->updateEnabled();
        setInfoEnabled(true);
        finishAction();
    });
    // run() does not wait for this chain, so a failed dispatch needs its own handler here to
    // enable the info dialog.
    endOnFailure(chain, [this]() { setInfoEnabled(true); });
}

QFuture<void> DownReceiptItemAction::run()
{
    promise.start();
    setInfoEnabled(false);
    // Whether a reason is needed is weighed in the check's pool task once it passed, where its queries wait;
    // the removal goes on here, on the thread the action lives and ends on.
    QFuture<bool> weighed =
        checkEditOrderThen(QString(), {QStringLiteral("edit_order")}, [this]() { return reasonNeeded(); });
    QFuture<void> chain = thenLaterWhileAlive(weighed, this, [this](bool needed) {
        if (needed) {
            // The reasons are asked on the menu page: with the page left or the order changed, the removal ends as
            // on their cancel.
            if (!mayAskOnMenuPage()) {
                cancelled();
                return;
            }
            // The claim comes before open(), which does nothing for an action that does not hold
            // the dialog.
            m_reasons.claim([this]() { cancelled(); });
            m_reasons.open();
            return;
        }
        // With no reason needed, the cause from the arguments goes along as it came, even if
        // empty.
        dispatchRemoval(m_cause);
    });
    endOnFailure(chain, [this]() { setInfoEnabled(true); });
    return promise.future();
}

void DownReceiptItemAction::causeClicked(QString cause)
{
    if (!m_reasons.isHeld())
        return;
    // close() lets go of the claim before it closes the dialog, so a rejected signal raised by the
    // closing finds isHeld() false in reject() and cannot end the action ahead of the removal.
    m_reasons.close();
    dispatchRemoval(cause);
}

void DownReceiptItemAction::reject()
{
    if (m_reasons.isHeld())
        cancelled();
}

void DownReceiptItemAction::cancelled()
{
    setInfoEnabled(true);
    finishAction();
}

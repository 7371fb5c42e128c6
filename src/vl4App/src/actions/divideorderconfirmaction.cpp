#include "actions/divideorderconfirmaction.h"

#include "appcore/iappcore.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "pages/divideorder/divideorderpage.h"
#include "pages/pages.h"
#include "shared/alivecontinuation.h"

#include <QPointer>
#include <QtConcurrent>
#include <QUuid>

DivideOrderConfirmAction::DivideOrderConfirmAction(const QJsonObject &, IAppCore *core, const AppEnv *env,
                                                   const Pages &pages, const PageServices &services, QObject *root)
    : IAction(core, env, pages, services, root), m_page(pages.divideOrderPage)
{
}

void DivideOrderConfirmAction::finish()
{
    m_page->setBusy(false);
    holdPage(m_page->pageLock(), false);
    m_result.finish();
}

QFuture<void> DivideOrderConfirmAction::run()
{
    m_result.start();
    if (!m_page) {
        m_result.finish();
        return m_result.future();
    }
    const QString refusal = m_page->validationMessage();
    if (!refusal.isEmpty()) {
        showStatus(tr("Невозможно разделить заказ"), refusal);
        m_result.finish();
        return m_result.future();
    }
    // Kept for the visit: a retry of the same division sends the same uuid, which the flow refuses
    // once an order carries it, so a division is never made twice.
    if (m_page->newOrderUuid.isEmpty())
        m_page->newOrderUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    holdPage(m_page->pageLock(), true);
    m_page->setBusy(true);

    const QJsonObject parameters{{QStringLiteral("order_uuid"), m_page->orderUuid()},
                                 {QStringLiteral("uuids_array"), m_page->selectedUuids()},
                                 {QStringLiteral("expected_total"), m_page->targetTotal()},
                                 {QStringLiteral("new_order_uuid"), m_page->newOrderUuid}};
    whenSettled(
        core->dispatch(QStringLiteral("divide_order"), parameters), this,
        [this](const FlowResult &) {
            finish();
            emit m_page->divideFinished();
            showStatus(tr("Позиции перенесены в новый заказ"), QString(), false);
        },
        [this](const ActionFailure &failure) {
            if (!failure.backedOut)
                showStatus(failure.message, failure.description);
            reloadThenFinish();
        });
    return m_result.future();
}

// After a failure, or an answer that never came, the list is read afresh. A reserved uuid that now
// names an order means the division went through unseen: it is given up, so that the next
// division on this visit is not refused as made already.
void DivideOrderConfirmAction::reloadThenFinish()
{
    const QString reserved = m_page->newOrderUuid;
    LogicService *logic = logicService;
    QFuture<bool> taken = unwrapOnce(thenOnce(m_page->load(), [logic, reserved]() {
        return QtConcurrent::run([logic, reserved]() {
            return !reserved.isEmpty() && logic && !logic->orderLogic(reserved).order().result().uuid().isEmpty();
        });
    }));
    whenSettled(
        taken, this,
        [this, reserved](bool isTaken) {
            if (isTaken && m_page->newOrderUuid == reserved)
                m_page->newOrderUuid.clear();
            finish();
        },
        [this](const ActionFailure &) { finish(); });
}

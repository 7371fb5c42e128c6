#include "actions/readydiscountreceiptaction.h"

#include "appcore/iappcore.h"
#include "logic/mathcoreservice.h"
#include "logic/servicefee.h"
#include "models/discountdialogmodel.h"
#include "pages/menu/menupage.h"
#include "pages/pageservices.h"
#include "services/env/appenv.h"
#include "shared/alivecontinuation.h"

ReadyDiscountReceiptAction::ReadyDiscountReceiptAction(const QJsonObject &, IAppCore *core, const AppEnv *env,
                                                       const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_discounts(services.mathCoreService ? services.mathCoreService->discountReceiptViewModel() : nullptr),
      m_list(m_menuPage->discountReadyDialogBinding(), this)
{
    DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
    connect(ready, &DiscountReadyDialogBinding::applyDiscount, this, &ReadyDiscountReceiptAction::discountAccepted);
    connect(ready, &IDialogBinding::rejected, this, &ReadyDiscountReceiptAction::reject);
}

ReadyDiscountReceiptAction::~ReadyDiscountReceiptAction()
{
    // The list is kept up to the minute while its dialog shows it, also for the action that took the dialog over.
    const DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
    if (m_discounts && m_opened && !(DialogClaim::isClaimed(ready) && ready->model() == m_discounts))
        m_discounts->stopMinuteTimer();
}

QFuture<void> ReadyDiscountReceiptAction::run()
{
    promise.start();
    QFuture<void> chain = thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order")}), this, [this]() {
        // The list is the menu page's: with the page left or the order changed during the check, it is neither kept
        // up to the minute nor opened, as if cancelled.
        if (!mayAskOnMenuPage()) {
            finishAction();
            return;
        }
        m_list.claim([this]() { cancelled(); });
        const OrderBillOverview *bill = m_menuPage->billOverview();
        DiscountPriceContext prices;
        prices.includedServiceFee = bill->totalServiceFee();
        prices.feeRule = serviceFeeRule(env->pointConfig.get());
        DiscountReadyDialogBinding *ready = m_menuPage->discountReadyDialogBinding();
        // The list offers what the schedules allow now, and again at every full minute while the dialog is open.
        if (m_discounts) {
            m_discounts->invalidate();
            m_discounts->startMinuteTimer();
            ready->setModel(m_discounts);
        }
        ready->setDiscount(bill->totalDiscountReceipt());
        ready->setCurrentPrice(bill->totalSum() - bill->totalServiceFee());
        ready->setPriceContext(prices);
        m_opened = true;
        m_list.open();
    });
    endOnFailure(chain, []() {});
    return promise.future();
}

void ReadyDiscountReceiptAction::discountAccepted(int discountId)
{
    if (!m_list.isHeld() || m_applying || promise.future().isFinished())
        return;
    const auto ended = [this](const QString &title, const QString &text) {
        // The dialog goes with the action, so no later choice reaches an ended action.
        m_list.close();
        showStatus(title, text);
        finishAction();
    };
    if (discountId == 0) {
        ended(tr("Не выбрана скидка"), tr("Выберите скидку"));
        return;
    }
    applyReceiptDiscount(QStringLiteral("change_discount_receipt"),
                         [discountId]() { return QJsonObject{{QStringLiteral("id"), discountId}}; }, &m_list,
                         &m_applying);
}

void ReadyDiscountReceiptAction::reject()
{
    if (m_list.isHeld())
        cancelled();
}

void ReadyDiscountReceiptAction::cancelled()
{
    if (m_applying || promise.future().isFinished())
        return;
    finishAction();
}

/*
 * Puts a typed discount on the whole receipt. run() checks the rights, claims the discount keypad,
 * fills it from the bill and opens it; accepting hands the typed value to applyReceiptDiscount(),
 * while a cancel or a claim by another action ends the action. The claim decides whose signals
 * count on the shared keypad, and m_applying keeps a cancel from ending the action while a value
 * is on its way.
 */
#include "actions/freediscountreceiptaction.h"

#include "appcore/iappcore.h"
#include "logic/servicefee.h"
#include "pages/menu/menupage.h"
#include "services/env/appenv.h"
#include "shared/alivecontinuation.h"

#include "moneyformatter.h"

FreeDiscountReceiptAction::FreeDiscountReceiptAction(const QJsonObject &, IAppCore *core, const AppEnv *env,
                                                     const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_keypad(m_menuPage->discountNumpadDialogBinding(), this)
{
    DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
    // The keypad is shared by the page's actions, so its signals arrive here even when another
    // action opened it; both slots check isHeld() first.
    connect(numpad, &IDialogBinding::accepted, this, &FreeDiscountReceiptAction::discountAccepted);
    connect(numpad, &IDialogBinding::rejected, this, &FreeDiscountReceiptAction::reject);
}

QJsonObject FreeDiscountReceiptAction::discountArgs(const QString &typed, bool isPercent)
{
    // The keypad takes no amount that is refused here; none reaches the flow cast out of range.
    const int value = MoneyFormatter::typedAmount(typed, isPercent).value_or(0);
    return {{QStringLiteral("type"), isPercent ? QStringLiteral("percent") : QStringLiteral("cash")},
            {QStringLiteral("value"), value}};
}

QFuture<void> FreeDiscountReceiptAction::run()
{
    promise.start();
    QFuture<void> chain =
        thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order"), QStringLiteral("apply_free_discount")}),
                       this, [this]() {
                // The keypad is the menu page's: with the page left or the order changed during the check, it ends
                // as on its cancel.
                if (!mayAskOnMenuPage()) {
                    finishAction();
                    return;
                }
                m_keypad.claim([this]() { cancelled(); });
                // The bill is read only now, after the check, so that the keypad shows the sums as
                // they stand when it opens.
                const OrderBillOverview *bill = m_menuPage->billOverview();
                const int sum = bill->totalSum();
                const int discount = bill->totalDiscountReceipt();
                const int serviceFee = bill->totalServiceFee();
                DiscountPriceContext prices;
                prices.includedServiceFee = serviceFee;
                prices.feeRule = serviceFeeRule(env->pointConfig.get());
                // The service fee is taken out of the price and passed separately in the context:
                // a total of 1100 with a fee of 100 gives a currentPrice of 1000 and an
                // includedServiceFee of 100.
                m_menuPage->discountNumpadDialogBinding()->fill({.type = QStringLiteral("free_discount"),
                                                                 .title = tr("Свободная скидка"),
                                                                 .currentPrice = sum - serviceFee,
                                                                 .discount = discount,
                                                                 .priceContext = prices});
                m_keypad.open();
            });
    // Nothing was disabled in run(), so a failure has nothing to restore.
    endOnFailure(chain, []() {});
    return promise.future();
}

void FreeDiscountReceiptAction::discountAccepted()
{
    // A second acceptance while the first is being applied, or one after the end, is dropped here,
    // so one action does not apply its discount twice.
    if (!m_keypad.isHeld() || m_applying || promise.future().isFinished())
        return;
    DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
    // The typed value is read once the right is granted.
    applyReceiptDiscount(QStringLiteral("change_free_discount_receipt"),
                         [numpad]() { return discountArgs(numpad->cash(), numpad->isPercent()); }, &m_keypad,
                         &m_applying);
}

void FreeDiscountReceiptAction::reject()
{
    if (m_keypad.isHeld())
        cancelled();
}

void FreeDiscountReceiptAction::cancelled()
{
    // The finished check keeps a late cancel or overtaking from finishing the action again.
    if (m_applying || promise.future().isFinished())
        return;
    finishAction();
}

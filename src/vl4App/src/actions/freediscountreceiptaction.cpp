#include "actions/freediscountreceiptaction.h"

#include "appcore/iappcore.h"
#include "logic/servicefee.h"
#include "pages/menu/menupage.h"
#include "services/env/appenv.h"
#include "shared/alivecontinuation.h"

#include <cmath>

FreeDiscountReceiptAction::FreeDiscountReceiptAction(const QJsonObject &, IAppCore *core, const AppEnv *env,
                                                     const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage)
{
    DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
    connect(numpad, &IDialogBinding::accepted, this, &FreeDiscountReceiptAction::discountAccepted);
    connect(numpad, &IDialogBinding::rejected, this, &FreeDiscountReceiptAction::reject);
}

QJsonObject FreeDiscountReceiptAction::discountArgs(const QString &typed, bool isPercent)
{
    QString text = typed;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        number = 0;
    if (isPercent)
        return {{QStringLiteral("type"), QStringLiteral("percent")}, {QStringLiteral("value"), qint64(std::trunc(number))}};
    return {{QStringLiteral("type"), QStringLiteral("cash")}, {QStringLiteral("value"), qint64(std::round(number * 100.0))}};
}

QFuture<void> FreeDiscountReceiptAction::run()
{
    promise.start();
    QFuture<void> chain =
        thenWhileAlive(checkEditOrder(QString(), {QStringLiteral("edit_order"), QStringLiteral("apply_free_discount")}),
                       this, [this]() {
                const OrderBillOverview *bill = m_menuPage->billOverview();
                const int sum = bill->totalSum();
                const int discount = bill->totalDiscountReceipt();
                const int serviceFee = bill->totalServiceFee();
                DiscountPriceContext prices;
                prices.includedServiceFee = serviceFee;
                prices.feeRule = serviceFeeRule(env->pointConfig.get());
                DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
                numpad->setType(QStringLiteral("free_discount"));
                numpad->setDiscount(discount);
                numpad->setTitle(tr("Свободная скидка"));
                numpad->setCurrentPrice(sum - serviceFee);
                numpad->setIsOnlyPriceInput(false);
                numpad->setPriceContext(prices);
                m_opened = true;
                numpad->open();
            });
    endOnFailure(chain, []() {});
    return promise.future();
}

void FreeDiscountReceiptAction::discountAccepted()
{
    if (!m_opened || m_applying || promise.future().isFinished())
        return;
    DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
    // The typed value is read once the right is granted.
    applyReceiptDiscount(QStringLiteral("change_free_discount_receipt"),
                         [numpad]() { return discountArgs(numpad->cash(), numpad->isPercent()); }, numpad, &m_applying);
}

void FreeDiscountReceiptAction::reject()
{
    // While a value is being applied, its outcome ends the action.
    if (!m_opened || m_applying || promise.future().isFinished())
        return;
    disconnect(m_menuPage->discountNumpadDialogBinding(), nullptr, this, nullptr);
    finishAction();
}

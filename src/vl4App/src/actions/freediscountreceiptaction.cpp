#include "actions/freediscountreceiptaction.h"

#include "appcore/iappcore.h"
#include "logic/servicefee.h"
#include "pages/menu/menupage.h"
#include "services/env/appenv.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/textexception.h"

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
    m_applying = true;
    DiscountNumpadDialogBinding *numpad = m_menuPage->discountNumpadDialogBinding();
    const auto ended = [this, numpad](const QString &title, const QString &text) {
        // The dialog goes with the action, so no later apply reaches an ended action.
        numpad->close();
        showStatus(title, text);
        finishAction();
    };
    // The steps take their futures whole, so that a dismissed PIN request stays a cancellation.
    QFuture<FlowResult> applied =
        thenWhileAlive(userAccessService->can(QStringLiteral("edit_order")), this,
              [this, numpad](QFuture<void> granted) {
                  try {
                      granted.waitForFinished();
                  } catch (const AppException &) {
                      throw TextException(tr("Недостаточно прав"), QString());
                  }
                  return core->dispatch(QStringLiteral("change_free_discount_receipt"),
                                        discountArgs(numpad->cash(), numpad->isPercent()));
              })
            .unwrap();
    thenWhileAlive(applied, this,
              [this, numpad, ended](QFuture<FlowResult> done) {
                  try {
                      done.waitForFinished();
                  } catch (const AppException &e) {
                      ended(e.message(), e.description());
                      return;
                  } catch (...) {
                      ended(AppException().message(), QString());
                      return;
                  }
                  numpad->close();
                  finishAction();
              })
        .onCanceled(this, [this]() {
            // The PIN request was dismissed: the dialog stays open for another try.
            m_applying = false;
        });
}

void FreeDiscountReceiptAction::reject()
{
    // While a value is being applied, its outcome ends the action.
    if (!m_opened || m_applying || promise.future().isFinished())
        return;
    disconnect(m_menuPage->discountNumpadDialogBinding(), nullptr, this, nullptr);
    finishAction();
}

#include "actions/freediscountitemaction.h"

#include "actions/orderdangerousoperationexception.h"
#include "appcore/iappcore.h"
#include "logic/mathcoreservice.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "pages/pageservices.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"

#include <cmath>

void showAccessFailure(IAction *action, const AppException &failure, const QString &rightTitle)
{
    const QString message = failure.message();
    const bool refusedRight = message.isEmpty() || message == AppException().message()
                              || (message == QObject::tr("Недостаточно прав") && failure.description().isEmpty());
    if (refusedRight)
        action->showStatus(QObject::tr("Недостаточно прав"),
                           QObject::tr("Требуется разрешение «%1». Обратитесь к администратору.").arg(rightTitle));
    else
        action->showStatus(message, failure.description());
}

FreeDiscountItemAction::FreeDiscountItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                               const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_mathCore(services.mathCoreService), m_uuids(args.value(QStringLiteral("uuids_array")).toArray())
{
    DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
    connect(keypad, &IDialogBinding::accepted, this, &FreeDiscountItemAction::discountAccepted);
    connect(keypad, &IDialogBinding::rejected, this, &FreeDiscountItemAction::reject);
}

QJsonObject FreeDiscountItemAction::discountArgs(const QString &typed, bool isPercent, const QJsonArray &uuids)
{
    QString text = typed;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::abs(number) > 1e12)
        number = 0;
    const qint64 value = isPercent ? qint64(std::trunc(number))
                                   : qint64(std::trunc(number * 100.0 + (number < 0 ? -0.5 : 0.5)));
    return {{QStringLiteral("type"), isPercent ? QStringLiteral("percent") : QStringLiteral("cash")},
            {QStringLiteral("value"), value},
            {QStringLiteral("uuids_array"), uuids}};
}

QString FreeDiscountItemAction::missingRightTitle() const
{
    return userAccessService && userAccessService->accessTo(QStringLiteral("edit_order")) ? tr("Применять свободную скидку")
                                                                                         : tr("Редактировать заказ");
}

QFuture<void> FreeDiscountItemAction::run()
{
    promise.start();
    MathCoreService *math = m_mathCore;
    const QString firstUuid = m_uuids.isEmpty() ? QString() : m_uuids.first().toString();
    QFuture<int> discountBase =
        checkEditOrder(QString(), {QStringLiteral("edit_order"), QStringLiteral("apply_free_discount")})
            .then([math, firstUuid]() { return math->itemDiscountBase(firstUuid); })
            .unwrap();
    QFuture<void> chain = thenWhileAlive(discountBase, this, [this](int base) {
                DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
                keypad->setType(QStringLiteral("free_discount"));
                keypad->setTitle(tr("Свободная скидка"));
                keypad->setCash(QString());
                keypad->setIsPercent(false);
                keypad->setFooterText(QString());
                keypad->setFooterPrice(0);
                keypad->setDiscount(0);
                keypad->setCurrentPrice(base);
                keypad->setIsOnlyPriceInput(false);
                keypad->setPriceContext(DiscountPriceContext());
                m_opened = true;
                keypad->open();
            });
    // The check's own texts, with the refused right named.
    thenWhileAlive(chain, this, [this](QFuture<void> ended) {
            try {
                ended.waitForFinished();
            } catch (const OrderDangerousOperationException &) {
                finishAction();
            } catch (const AppException &e) {
                showAccessFailure(this, e, missingRightTitle());
                finishAction();
            } catch (...) {
                showAccessFailure(this, AppException(), missingRightTitle());
                finishAction();
            }
        })
        .onCanceled(this, [this]() { finishAction(); });
    return promise.future();
}

void FreeDiscountItemAction::discountAccepted()
{
    if (!m_opened || m_busy || promise.future().isFinished())
        return;
    DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
    const QJsonObject args = discountArgs(keypad->cash(), keypad->isPercent(), m_uuids);
    m_busy = true;
    // The steps take their futures whole, so that a dismissed PIN request stays a cancellation.
    QFuture<FlowResult> applied =
        thenWhileAlive(userAccessService->can(QStringLiteral("edit_order")), this,
              [this, args](QFuture<void> granted) {
                  granted.waitForFinished();
                  return core->dispatch(QStringLiteral("change_free_discount_receipt_item"), args);
              })
            .unwrap();
    thenWhileAlive(applied, this,
              [this, keypad](QFuture<FlowResult> done) {
                  try {
                      done.waitForFinished();
                  } catch (const AppException &e) {
                      m_busy = false;
                      showAccessFailure(this, e, tr("Редактировать заказ"));
                      // The keypad stays for another try, unless the waiter closed it meanwhile.
                      if (m_closedWhileBusy)
                          finishAction();
                      return;
                  } catch (...) {
                      m_busy = false;
                      showAccessFailure(this, AppException(), tr("Редактировать заказ"));
                      if (m_closedWhileBusy)
                          finishAction();
                      return;
                  }
                  keypad->close();
                  finishAction();
              })
        .onCanceled(this, [this, keypad]() {
            keypad->close();
            finishAction();
        });
}

void FreeDiscountItemAction::reject()
{
    if (!m_opened || promise.future().isFinished())
        return;
    // While a value is being applied, its outcome ends the action and is shown.
    if (m_busy) {
        m_closedWhileBusy = true;
        return;
    }
    finishAction();
}

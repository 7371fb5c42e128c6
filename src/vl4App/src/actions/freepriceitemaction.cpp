/*
 * Sets a typed price on the chosen items. run() checks the right to edit, openDialog() claims and
 * fills the keypad, and discountAccepted() asks for the right once more before applyPrice() reads
 * the value and dispatches the flow. The action can be cancelled or overtaken during either wait,
 * so the later steps look at the promise first and do nothing once it has finished.
 */
#include "actions/freepriceitemaction.h"

#include "actions/actionending.h"
#include "appcore/iappcore.h"
#include "moneyformatter.h"
#include "pages/menu/menupage.h"
#include "pages/pages.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/exceptions/textexception.h"

#include <cmath>

// A null menu page is allowed: m_binding is then null, no signals are connected, m_keypad never
// counts as held, and openDialog() ends the action.
FreePriceItemAction::FreePriceItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                         const Pages &pages, const PageServices &services, QObject *root)
    : IEditOrderAction(core, env, pages, services, root), m_menuPage(pages.menuPage),
      m_binding(m_menuPage ? m_menuPage->discountNumpadDialogBinding() : nullptr), m_keypad(m_binding, this),
      m_menuPrice(args.value(QStringLiteral("menu_price")).toInt()),
      m_minimumPrice(args.value(QStringLiteral("minimum_price")).toInt()),
      m_itemUuids(args.value(QStringLiteral("uuids_array")).toArray())
{
    if (m_binding) {
        connect(m_binding, &IDialogBinding::accepted, this, &FreePriceItemAction::discountAccepted);
        connect(m_binding, &IDialogBinding::rejected, this, &FreePriceItemAction::reject);
    }
}

// The empty result is kept, not turned into 0, so that applyPrice() can tell a refused text from a
// typed price of 0.
std::optional<int> FreePriceItemAction::typedPrice(const QString &cash, bool isPercent)
{
    return MoneyFormatter::typedAmount(cash, isPercent);
}

void FreePriceItemAction::end()
{
    finishAction();
}

QFuture<void> FreePriceItemAction::run()
{
    promise.start();
    whenSettled(
        checkEditOrder(QString(), {QStringLiteral("edit_order")}), this, [this]() { openDialog(); },
        [this](const ActionFailure &failure) {
            if (!failure.backedOut)
                showStatus(failure.message, failure.description);
            end();
        });
    return promise.future();
}

void FreePriceItemAction::openDialog()
{
    // The keypad is the menu page's: with the page left or the order changed during the check it is not opened,
    // as if cancelled.
    if (!m_binding || !mayAskOnMenuPage()) {
        end();
        return;
    }
    // Another action on its way to the keypad takes it from here on, and this price is not set, as on a cancel.
    m_keypad.claim([this]() { end(); });
    // The keypad starts with the menu price already entered: a menu_price of 250 gives a cash text
    // of "250" and a currentPrice of 250.
    m_binding->fill({.type = QStringLiteral("free_price"),
                     .title = tr("Свободная цена"),
                     .cash = QString::number(m_menuPrice),
                     .footerText = tr("Минимальная цена"),
                     .currentPrice = m_menuPrice,
                     .footerPrice = m_minimumPrice,
                     .isOnlyPriceInput = true});
    m_keypad.open();
}

void FreePriceItemAction::discountAccepted()
{
    if (!m_keypad.isHeld() || promise.future().isFinished())
        return;
    // Without an access service the future fails, so the price is not applied.
    QFuture<void> granted = userAccessService ? userAccessService->can(QStringLiteral("edit_order"))
                                              : QtFuture::makeExceptionalFuture(AppException());
    whenSettled(
        granted, this, [this]() { applyPrice(); },
        [this](const ActionFailure &failure) {
            // A dismissed PIN request leaves the keypad open for another try or a cancel.
            if (failure.backedOut || promise.future().isFinished())
                return;
            showStatus(failure.message, failure.description);
            end();
        });
}

void FreePriceItemAction::applyPrice()
{
    // The action may have ended while the right was being asked for; its keypad may then belong to
    // another action, whose text must not be read as this price.
    if (promise.future().isFinished())
        return;
    // The text is read after the right is granted, so what counts is what the keypad holds now,
    // not at the moment of acceptance.
    const std::optional<int> price = typedPrice(m_binding->cash(), m_binding->isPercent());
    if (!price) {
        showStatus(tr("Невозможно применить цену"), tr("Введите корректное значение"));
        end();
        return;
    }
    const QJsonObject parameters{{QStringLiteral("value"), *price}, {QStringLiteral("uuids_array"), m_itemUuids}};
    whenSettled(
        dispatchOnOrder(QStringLiteral("change_free_price_item"), onThisOrder(parameters)), this,
        [this](const FlowResult &) {
            // The waiter may have cancelled meanwhile: the keypad is then closed already.
            if (promise.future().isFinished())
                return;
            // Closing needs the claim, so it comes before the action ends. close() also gives the
            // claim up first, so a rejected signal raised by the closing is ignored in reject().
            m_keypad.close();
            end();
        },
        [this](const ActionFailure &failure) {
            // A failure that arrives after a cancel is not shown, since the action has already
            // ended.
            if (promise.future().isFinished())
                return;
            if (!failure.backedOut)
                showStatus(failure.message, failure.description);
            end();
        });
}

void FreePriceItemAction::reject()
{
    // A cancel meant for another action's question on the shared keypad must not end this one.
    if (!m_keypad.isHeld())
        return;
    end();
}

/*
 * Lets a discount be typed for the chosen items and sends it to the item discount flow. run()
 * hands the base class the rights to check, a callback that fills the keypad once the base price
 * is known, and a title for a refusal; the keypad's accepted signal then leads through canAccept()
 * to applyDiscount().
 */
#include "actions/freediscountitemaction.h"

#include "pages/menu/menupage.h"
#include "services/useraccess/useraccessservice.h"

#include "moneyformatter.h"

FreeDiscountItemAction::FreeDiscountItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                               const Pages &pages, const PageServices &services, QObject *root)
    : ItemDiscountAction(args, pages.menuPage->discountNumpadDialogBinding(), core, env, pages, services, root)
{
    connect(m_menuPage->discountNumpadDialogBinding(), &IDialogBinding::accepted, this,
            &FreeDiscountItemAction::discountAccepted);
}

QJsonObject FreeDiscountItemAction::discountArgs(const QString &typed, bool isPercent, const QJsonArray &uuids)
{
    // The keypad takes no amount that is refused here; none reaches the flow cast out of range.
    const int value = MoneyFormatter::typedAmount(typed, isPercent).value_or(0);
    // A refused text gives a value of 0 with the type unchanged, for example type "cash" and value
    // 0.
    return {{QStringLiteral("type"), isPercent ? QStringLiteral("percent") : QStringLiteral("cash")},
            {QStringLiteral("value"), value},
            {QStringLiteral("uuids_array"), uuids}};
}

// Names the first right that is lacking: with edit_order granted it must be the free discount,
// otherwise, or with no access service, it is the editing of the order.
QString FreeDiscountItemAction::missingRightTitle() const
{
    return userAccessService && userAccessService->accessTo(QStringLiteral("edit_order")) ? tr("Применять свободную скидку")
                                                                                         : tr("Редактировать заказ");
}

QFuture<void> FreeDiscountItemAction::run()
{
    return openWithBase(
        {QStringLiteral("edit_order"), QStringLiteral("apply_free_discount")},
        [this](int base) {
            m_menuPage->discountNumpadDialogBinding()->fill(
                {.type = QStringLiteral("free_discount"), .title = tr("Свободная скидка"), .currentPrice = base});
        },
        [this]() { return missingRightTitle(); });
}

void FreeDiscountItemAction::discountAccepted()
{
    if (!canAccept())
        return;
    DiscountNumpadDialogBinding *keypad = m_menuPage->discountNumpadDialogBinding();
    // The arguments are built at this call, so the amount sent is the one on the keypad at the
    // moment of acceptance.
    applyDiscount(QStringLiteral("change_free_discount_receipt_item"),
                  discountArgs(keypad->cash(), keypad->isPercent(), m_uuids));
}

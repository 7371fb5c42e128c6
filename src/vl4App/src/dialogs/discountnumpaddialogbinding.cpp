#include "discountnumpaddialogbinding.h"

#include "logic/moneymath.h"
#include "moneyformatter.h"

DiscountNumpadDialogBinding::DiscountNumpadDialogBinding(QObject *parent) : IDialogBinding(parent)
{
    for (auto changed : {&DiscountNumpadDialogBinding::cashChanged, &DiscountNumpadDialogBinding::currentPriceChanged,
                         &DiscountNumpadDialogBinding::discountChanged,
                         &DiscountNumpadDialogBinding::isOnlyPriceInputChanged,
                         &DiscountNumpadDialogBinding::isPercentChanged})
        connect(this, changed, this, &DiscountNumpadDialogBinding::pricesChanged);
}

void DiscountNumpadDialogBinding::fill(const Contents &contents)
{
    setType(contents.type);
    setTitle(contents.title);
    setCash(contents.cash);
    setFooterText(contents.footerText);
    setCurrentPrice(contents.currentPrice);
    setFooterPrice(contents.footerPrice);
    setDiscount(contents.discount);
    setIsOnlyPriceInput(contents.isOnlyPriceInput);
    setIsPercent(contents.isPercent);
    setPriceContext(contents.priceContext);
}

void DiscountNumpadDialogBinding::setType(const QString &type)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_type, type, &DiscountNumpadDialogBinding::typeChanged);
}

void DiscountNumpadDialogBinding::setTitle(const QString &title)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_title, title, &DiscountNumpadDialogBinding::titleChanged);
}

void DiscountNumpadDialogBinding::setCash(const QString &cash)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_cash, cash, &DiscountNumpadDialogBinding::cashChanged);
}

void DiscountNumpadDialogBinding::setFooterText(const QString &footerText)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_footerText, footerText,
                      &DiscountNumpadDialogBinding::footerTextChanged);
}

void DiscountNumpadDialogBinding::setCurrentPrice(int currentPrice)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_currentPrice, currentPrice,
                      &DiscountNumpadDialogBinding::currentPriceChanged);
}

void DiscountNumpadDialogBinding::setFooterPrice(int footerPrice)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_footerPrice, footerPrice,
                      &DiscountNumpadDialogBinding::footerPriceChanged);
}

void DiscountNumpadDialogBinding::setDiscount(int discount)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_discount, discount,
                      &DiscountNumpadDialogBinding::discountChanged);
}

void DiscountNumpadDialogBinding::setIsOnlyPriceInput(bool isOnlyPriceInput)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_isOnlyPriceInput, isOnlyPriceInput,
                      &DiscountNumpadDialogBinding::isOnlyPriceInputChanged);
}

void DiscountNumpadDialogBinding::setIsPercent(bool isPercent)
{
    postPropertyWrite(this, &DiscountNumpadDialogBinding::m_isPercent, isPercent,
                      &DiscountNumpadDialogBinding::isPercentChanged);
}

void DiscountNumpadDialogBinding::setPriceContext(const DiscountPriceContext &context)
{
    QMetaObject::invokeMethod(this, [this, context] {
        m_priceContext = context;
        emit pricesChanged();
    });
}

int DiscountNumpadDialogBinding::priceBefore() const
{
    return m_currentPrice + m_discount + m_priceContext.includedServiceFee + m_priceContext.feeOn(m_discount);
}

int DiscountNumpadDialogBinding::priceAfter() const
{
    // The keypad types roubles with a comma or a point; an amount refused gives no price, and the
    // dialog says so.
    const bool percent = m_isPercent && !m_isOnlyPriceInput;
    const std::optional<int> typed = MoneyFormatter::typedAmount(m_cash, percent);
    if (!typed)
        return 0;
    if (m_isOnlyPriceInput)
        return *typed;
    const int base = m_currentPrice + m_discount;
    const int value = percent ? MoneyMath::percentOf(*typed, base) : *typed;
    const int after = base - value;
    return after + m_priceContext.feeOn(after);
}

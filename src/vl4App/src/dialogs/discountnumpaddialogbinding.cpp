#include "discountnumpaddialogbinding.h"

#include "logic/moneymath.h"

#include <cmath>

namespace {

// Kopecks of a money value in roubles, half away from zero.
int kopecksOf(double roubles)
{
    return int(std::trunc(roubles * 100 + (roubles < 0 ? -0.5 : 0.5)));
}

} // namespace

DiscountNumpadDialogBinding::DiscountNumpadDialogBinding(QObject *parent) : IDialogBinding(parent)
{
    for (auto changed : {&DiscountNumpadDialogBinding::cashChanged, &DiscountNumpadDialogBinding::currentPriceChanged,
                         &DiscountNumpadDialogBinding::discountChanged,
                         &DiscountNumpadDialogBinding::isOnlyPriceInputChanged,
                         &DiscountNumpadDialogBinding::isPercentChanged})
        connect(this, changed, this, &DiscountNumpadDialogBinding::pricesChanged);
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
    // The keypad types roubles with a comma or a point; anything else reads as nothing typed.
    const double typed = QString(m_cash).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    if (m_isOnlyPriceInput)
        return kopecksOf(typed);
    const int base = m_currentPrice + m_discount;
    const int value = m_isPercent ? MoneyMath::percentOf(std::trunc(typed), base) : kopecksOf(typed);
    const int after = base - value;
    return after + m_priceContext.feeOn(after);
}

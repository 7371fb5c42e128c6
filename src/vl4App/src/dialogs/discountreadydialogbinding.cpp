#include "discountreadydialogbinding.h"

#include "logic/moneymath.h"

DiscountReadyDialogBinding::DiscountReadyDialogBinding(QObject *parent) : IDialogBinding(parent)
{
    for (auto changed : {&DiscountReadyDialogBinding::currentPriceChanged, &DiscountReadyDialogBinding::discountChanged,
                         &DiscountReadyDialogBinding::discountSizeChanged,
                         &DiscountReadyDialogBinding::discountTypeChanged})
        connect(this, changed, this, &DiscountReadyDialogBinding::pricesChanged);
}

void DiscountReadyDialogBinding::setModel(QObject *model)
{
    postPropertyWrite(this, &DiscountReadyDialogBinding::m_model, model, &DiscountReadyDialogBinding::modelChanged);
}

void DiscountReadyDialogBinding::setDiscount(int discount)
{
    postPropertyWrite(this, &DiscountReadyDialogBinding::m_discount, discount,
                      &DiscountReadyDialogBinding::discountChanged);
}

void DiscountReadyDialogBinding::setCurrentPrice(int currentPrice)
{
    postPropertyWrite(this, &DiscountReadyDialogBinding::m_currentPrice, currentPrice,
                      &DiscountReadyDialogBinding::currentPriceChanged);
}

void DiscountReadyDialogBinding::setDiscountType(const QString &discountType)
{
    postPropertyWrite(this, &DiscountReadyDialogBinding::m_discountType, discountType,
                      &DiscountReadyDialogBinding::discountTypeChanged);
}

void DiscountReadyDialogBinding::setDiscountSize(int discountSize)
{
    postPropertyWrite(this, &DiscountReadyDialogBinding::m_discountSize, discountSize,
                      &DiscountReadyDialogBinding::discountSizeChanged);
}

void DiscountReadyDialogBinding::setPriceContext(const DiscountPriceContext &context)
{
    QMetaObject::invokeMethod(this, [this, context] {
        m_priceContext = context;
        emit pricesChanged();
    });
}

int DiscountReadyDialogBinding::priceBefore() const
{
    return m_currentPrice + m_discount + m_priceContext.includedServiceFee + m_priceContext.feeOn(m_discount);
}

int DiscountReadyDialogBinding::priceAfter() const
{
    const int base = m_currentPrice + m_discount;
    const int value = m_discountType == QLatin1String("percent") ? MoneyMath::percentOf(m_discountSize / 100.0, base)
                                                                 : m_discountSize;
    const int after = base - value;
    return after + m_priceContext.feeOn(after);
}

#pragma once

#include "bindingsetter.h"
#include "discountpricecontext.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The list of ready-made discounts. discountSize is in hundredths of a percent when discountType
// is "percent", else in kopecks.
class DiscountReadyDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *model READ model WRITE setModel NOTIFY modelChanged FINAL)
    Q_PROPERTY(int discount READ discount WRITE setDiscount NOTIFY discountChanged FINAL)
    Q_PROPERTY(int currentPrice READ currentPrice WRITE setCurrentPrice NOTIFY currentPriceChanged FINAL)
    Q_PROPERTY(QString discountType READ discountType WRITE setDiscountType NOTIFY discountTypeChanged FINAL)
    Q_PROPERTY(int discountSize READ discountSize WRITE setDiscountSize NOTIFY discountSizeChanged FINAL)
    Q_PROPERTY(int priceBefore READ priceBefore NOTIFY pricesChanged FINAL)
    Q_PROPERTY(int priceAfter READ priceAfter NOTIFY pricesChanged FINAL)
public:
    explicit DiscountReadyDialogBinding(QObject *parent = nullptr);

    QObject *model() const { return m_model; }
    void setModel(QObject *model);
    int discount() const { return m_discount; }
    void setDiscount(int discount);
    int currentPrice() const { return m_currentPrice; }
    void setCurrentPrice(int currentPrice);
    QString discountType() const { return m_discountType; }
    void setDiscountType(const QString &discountType);
    int discountSize() const { return m_discountSize; }
    void setDiscountSize(int discountSize);

    int priceBefore() const;
    int priceAfter() const;
    void setPriceContext(const DiscountPriceContext &context);

signals:
    void discountChanged();
    void currentPriceChanged();
    void discountTypeChanged();
    void discountSizeChanged();
    void modelChanged();
    void applyDiscount(int discountId);
    void pricesChanged();

private:
    int m_discount = 0;
    int m_currentPrice = 0;
    QString m_discountType;
    int m_discountSize = 0;
    QObject *m_model = nullptr;
    DiscountPriceContext m_priceContext;
};

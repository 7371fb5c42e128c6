#pragma once

#include "bindingsetter.h"
#include "discountpricecontext.h"
#include "idialogbinding.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The keypad of a free discount or a free price. It shows the price before the discount and the
// price that the typed value gives, with the service fee the price context asks for.
class DiscountNumpadDialogBinding : public IDialogBinding
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged FINAL)
    Q_PROPERTY(QString cash READ cash WRITE setCash NOTIFY cashChanged FINAL)
    Q_PROPERTY(QString footerText READ footerText WRITE setFooterText NOTIFY footerTextChanged FINAL)
    Q_PROPERTY(int currentPrice READ currentPrice WRITE setCurrentPrice NOTIFY currentPriceChanged FINAL)
    Q_PROPERTY(int footerPrice READ footerPrice WRITE setFooterPrice NOTIFY footerPriceChanged FINAL)
    Q_PROPERTY(int discount READ discount WRITE setDiscount NOTIFY discountChanged FINAL)
    Q_PROPERTY(bool isOnlyPriceInput READ isOnlyPriceInput WRITE setIsOnlyPriceInput NOTIFY isOnlyPriceInputChanged FINAL)
    Q_PROPERTY(bool isPercent READ isPercent WRITE setIsPercent NOTIFY isPercentChanged FINAL)
    Q_PROPERTY(int priceBefore READ priceBefore NOTIFY pricesChanged FINAL)
    Q_PROPERTY(int priceAfter READ priceAfter NOTIFY pricesChanged FINAL)
public:
    // What one action shows on the keypad, every field of it. An action fills the keypad whole, so that a keypad
    // it takes over from another action keeps nothing of that action's, the percent switch least of all: it
    // stands as if it had opened for the new action alone. A field not given is the keypad's blank one.
    struct Contents
    {
        QString type;
        QString title;
        QString cash;
        QString footerText;
        int currentPrice = 0;
        int footerPrice = 0;
        int discount = 0;
        bool isOnlyPriceInput = false;
        bool isPercent = false;
        DiscountPriceContext priceContext;
    };

    explicit DiscountNumpadDialogBinding(QObject *parent = nullptr);

    // Writes every field of the keypad; open() after it finds them all in place.
    void fill(const Contents &contents);

    QString type() const { return m_type; }
    void setType(const QString &type);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString cash() const { return m_cash; }
    void setCash(const QString &cash);
    QString footerText() const { return m_footerText; }
    void setFooterText(const QString &footerText);
    int currentPrice() const { return m_currentPrice; }
    void setCurrentPrice(int currentPrice);
    int footerPrice() const { return m_footerPrice; }
    void setFooterPrice(int footerPrice);
    int discount() const { return m_discount; }
    void setDiscount(int discount);
    bool isOnlyPriceInput() const { return m_isOnlyPriceInput; }
    void setIsOnlyPriceInput(bool isOnlyPriceInput);
    bool isPercent() const { return m_isPercent; }
    void setIsPercent(bool isPercent);

    int priceBefore() const;
    int priceAfter() const;
    void setPriceContext(const DiscountPriceContext &context);

signals:
    void typeChanged();
    void titleChanged();
    void cashChanged();
    void footerTextChanged();
    void currentPriceChanged();
    void footerPriceChanged();
    void discountChanged();
    void isOnlyPriceInputChanged();
    void isPercentChanged();
    void pricesChanged();

private:
    QString m_type;
    QString m_title;
    QString m_cash;
    QString m_footerText;
    int m_currentPrice = 0;
    int m_footerPrice = 0;
    int m_discount = 0;
    bool m_isOnlyPriceInput = false;
    bool m_isPercent = false;
    DiscountPriceContext m_priceContext;
};

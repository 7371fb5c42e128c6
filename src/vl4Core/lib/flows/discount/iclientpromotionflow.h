#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"
#include "logic/nplusonetriggers.h"
#include "models/entity/discount.h"

#include <QMap>

// The n+1 promotions of the current order as its client changes: the base reads the order's open
// lines and the promotions, lets the subclass grant or take back rewards, then spreads the order's
// money again and saves what changed in one write transaction.
class IClientPromotionFlow : public IChangeReceiptItem
{
public:
    IClientPromotionFlow(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name);

    QFuture<QList<QJSValue>> run() override;
    // The change on the given row of the order inside the caller's write transaction, as a step of
    // changing the order's client: nothing committed nor announced. Answers the order's row as it
    // now stands.
    Order processWithin(const Order &order);

protected:
    virtual void process() = 0;
    // Reads the order's lines and the promotions, lets process() change them and saves what changed;
    // answers whether the order's row was written, `saved` holding it.
    bool grantOrTakeBack(Order &saved);

    // Neither a reward of a promotion nor linked to one.
    bool isUnclaimed(const ReceiptItem &item) const;
    bool triggersDiscount(const ReceiptItem &item, const Discount &discount) const;
    // Prices the item at the index with the discount (an empty one takes every item discount off).
    void setItemDiscount(qsizetype index, const Discount &discount);

    // The order's live lines on its unpaid "full" receipts, edited in place.
    QList<ReceiptItem> items;
    QList<ReceiptItemRecipeChange> recipeChanges;
    // Every n+1 promotion that is not deleted, active or not.
    QMap<int, Discount> promoDiscounts;
    NPlusOneTriggers triggers;
    bool changed = false;
};

// Turns lines of the order into rewards as far as the client's stock and the order's own triggering
// lines allow, and links the triggering lines to each reward.
class ApplyClientPromotionFlow : public IClientPromotionFlow
{
public:
    ApplyClientPromotionFlow(AppEnv *env, const AppServices &services, QJsonObject args);

protected:
    void process() override;
};

// Takes back the rewards that the order's own triggering lines no longer cover once the previous
// client's stock is gone, the least linked reward first.
class ExcludeClientPromotionFlow : public IClientPromotionFlow
{
public:
    ExcludeClientPromotionFlow(AppEnv *env, const AppServices &services, QJsonObject args);

protected:
    void process() override;

private:
    QString m_previousClientUuid;
};

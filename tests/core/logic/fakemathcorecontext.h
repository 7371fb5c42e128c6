#pragma once

#include "logic/mathcorecontext.h"
#include "models/entity/receiptitem.h"

#include <QDateTime>
#include <QHash>

// Lookups answered from maps, so the money computations run without a database.
class FakeMathCoreContext : public MathCoreContext
{
public:
    QHash<int, Menu> menus;
    QHash<int, Discount> discounts;
    QHash<int, RecipeChange> recipeChanges;
    QHash<int, RecipeChangeTo> recipeChangeOptions;
    PointConfig settings;
    Order order;
    QHash<QString, Client> clients;
    // Discount id to the position keys it covers.
    QHash<int, QSet<QString>> covered;
    QHash<int, QList<DiscountStep>> steps;
    QHash<int, Recipe> recipes;
    QList<ReceiptItem> orderPromoItems;
    QMap<int, double> remain;
    QHash<QString, NPlusOneToClient> counters;
    NPlusOneTriggers triggers;
    mutable int queries = 0;

    Menu menuById(int id) const override { return menus.value(id); }
    Discount discountById(int id) const override { return discounts.value(id); }
    RecipeChange recipeChangeById(int id) const override { return recipeChanges.value(id); }
    RecipeChangeTo recipeChangeToById(int id) const override { return recipeChangeOptions.value(id); }
    PointConfig pointConfig() const override { return settings; }
    Order selectedOrder() const override { return order; }
    Client client(const QString &uuid) const override { ++queries; return clients.value(uuid); }
    Discount discount(int id) const override { ++queries; return discounts.value(id); }
    QSet<QString> coveredPositions(int discountId, const MenuGroupOwner &,
                                   const QList<ReceiptItem> &items) const override
    {
        ++queries;
        QSet<QString> keys;
        for (const ReceiptItem &item : items) {
            const QString key = MenuApplicability::positionKey(item);
            if (covered.value(discountId).contains(key))
                keys.insert(key);
        }
        return keys;
    }
    DiscountStep discountStepByAmount(int discountId, int amount) const override
    {
        ++queries;
        DiscountStep best;
        for (const DiscountStep &step : steps.value(discountId)) {
            if (step.up_amount < amount && (!best.isValid() || step.up_amount > best.up_amount))
                best = step;
        }
        return best;
    }
    Recipe recipe(int id) const override { ++queries; return recipes.value(id); }
    QList<ReceiptItem> promoItems(const QString &) const override { ++queries; return orderPromoItems; }
    QMap<int, double> nPlusOneRemainByClient(const QString &) const override { ++queries; return remain; }
    NPlusOneToClient nPlusOneByDiscountAndClient(int discountId, const QString &clientUuid) const override
    {
        ++queries;
        return counters.value(QString::number(discountId) + QLatin1Char('/') + clientUuid);
    }
    NPlusOneTriggers menusPromo() const override { ++queries; return triggers; }
    QMap<int, Discount> discountsPromo() const override
    {
        ++queries;
        QMap<int, Discount> promo;
        for (const Discount &d : discounts) {
            if (d.type == QLatin1String("n_plus_one"))
                promo.insert(d.id, d);
        }
        return promo;
    }
};

// A live receipt item of one unit price and quantity, its total being its undiscounted amount.
inline ReceiptItem makeItem(const QString &uuid, int menuPrice, double quantity, const QString &receiptUuid = QStringLiteral("r1"),
                            int menuId = 1, int createdSecond = 0)
{
    ReceiptItem item;
    item.setUuid(uuid);
    item.setReceiptUuid(receiptUuid);
    item.setMenuId(menuId);
    item.setMenuPrice(menuPrice);
    item.setPrice(menuPrice);
    item.setQuantity(quantity);
    item.setTotal(static_cast<int>(qRound64(menuPrice * quantity)));
    item.setCreatedAt(QDateTime(QDate(2026, 1, 1), QTime(12, 0, createdSecond), Qt::UTC));
    return item;
}

inline Menu makeMenu(int id, double maxDiscountPercent = 100.0)
{
    Menu menu;
    menu.setUuid(QStringLiteral("menu-%1").arg(id));
    menu.setId(id);
    menu.setMaxDiscountPercent(maxDiscountPercent);
    return menu;
}

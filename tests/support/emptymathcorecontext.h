#pragma once

#include "logic/mathcorecontext.h"

namespace TestSupport {

// The money context of a point with nothing in it: every lookup answers the default record. A
// test or benchmark serves what it needs by overriding the lookups it fills.
class EmptyMathCoreContext : public MathCoreContext
{
public:
    Menu menuById(int) const override { return {}; }
    Discount discountById(int) const override { return {}; }
    RecipeChange recipeChangeById(int) const override { return {}; }
    RecipeChangeTo recipeChangeToById(int) const override { return {}; }
    PointConfig pointConfig() const override { return {}; }
    Order selectedOrder() const override { return {}; }
    Client client(const QString &) const override { return {}; }
    Discount discount(int) const override { return {}; }
    QSet<QString> coveredPositions(int, const MenuGroupOwner &, const QList<ReceiptItem> &) const override
    {
        return {};
    }
    DiscountStep discountStepByAmount(int, int) const override { return {}; }
    Recipe recipe(int) const override { return {}; }
    QList<ReceiptItem> promoItems(const QString &) const override { return {}; }
    QMap<int, double> nPlusOneRemainByClient(const QString &) const override { return {}; }
    NPlusOneToClient nPlusOneByDiscountAndClient(int, const QString &) const override { return {}; }
    NPlusOneTriggers menusPromo() const override { return {}; }
    QMap<int, Discount> discountsPromo() const override { return {}; }
};

} // namespace TestSupport

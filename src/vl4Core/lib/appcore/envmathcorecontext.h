#pragma once

#include "logic/mathcorecontext.h"

class AppEnv;
class LogicService;

// What the money computations read: the menu, discounts and modifier groups from the
// environment's list models (looked up by id in memory, as the computations ask for every line of
// an order), the settings and the selected order from the environment, and the rest through the
// logic queries, each waited for. Safe from any thread.
class EnvMathCoreContext : public MathCoreContext
{
public:
    EnvMathCoreContext(AppEnv *env, LogicService *logic);

    Menu menuById(int id) const override;
    // The positions the in-memory menu lacks are read in one statement.
    QHash<int, Menu> menusByIds(const QList<int> &ids) const override;
    Discount discountById(int id) const override;
    RecipeChange recipeChangeById(int id) const override;
    RecipeChangeTo recipeChangeToById(int id) const override;
    PointConfig pointConfig() const override;
    Order selectedOrder() const override;

    Client client(const QString &uuid) const override;
    Discount discount(int id) const override;
    QSet<QString> coveredPositions(int discountId, const MenuGroupOwner &slot,
                                   const QList<ReceiptItem> &items) const override;
    DiscountStep discountStepByAmount(int discountId, int amount) const override;
    Recipe recipe(int id) const override;
    QList<ReceiptItem> promoItems(const QString &orderUuid) const override;
    QMap<int, double> nPlusOneRemainByClient(const QString &clientUuid) const override;
    NPlusOneToClient nPlusOneByDiscountAndClient(int discountId, const QString &clientUuid) const override;
    NPlusOneTriggers menusPromo() const override;
    QMap<int, Discount> discountsPromo() const override;

private:
    AppEnv *m_env;
    LogicService *m_logic;
};

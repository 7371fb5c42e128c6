/*
 * Answers the reads of the money computations from two sources: values the environment already
 * holds in memory, and logic queries whose futures are waited for on the spot. Because result()
 * blocks, a query-backed method holds its caller until the answer is there, and a failed query
 * rethrows its exception out of the method. Menu positions combine both sources, with memory asked
 * first.
 */
#include "appcore/envmathcorecontext.h"

#include "logic/logicservice.h"
#include "services/env/appenv.h"

EnvMathCoreContext::EnvMathCoreContext(AppEnv *env, LogicService *logic) : m_env(env), m_logic(logic)
{
}

Menu EnvMathCoreContext::menuById(int id) const
{
    const Menu held = m_env->menuModel.menuById(id);
    // An id of zero or below is never queried: it gets whatever the model answered, valid or not.
    if (held.isValid() || id <= 0)
        return held;
    // The in-memory menu holds only what can be sold now; an item of a position deleted or
    // switched off since it was added still takes its prices and caps from the stored row.
    return m_logic->menuLogic(id).menu().result();
}

// Splits the ids by source, then merges both parts into one hash. With ids 5, 9 and 0 and only 5
// in memory, 5 and 0 are filled from the model and 9 alone goes to the query.
QHash<int, Menu> EnvMathCoreContext::menusByIds(const QList<int> &ids) const
{
    QHash<int, Menu> menus;
    QList<int> stored;
    for (int id : ids) {
        const Menu held = m_env->menuModel.menuById(id);
        if (held.isValid() || id <= 0)
            menus.insert(id, held);
        else
            stored.append(id);
    }
    // Without this check a call answered wholly from memory would still wait for a query.
    if (!stored.isEmpty())
        menus.insert(m_logic->menuLogic(0).menusByIds(stored).result());
    return menus;
}

// Reads the in-memory model without waiting for a query, unlike discount(), which goes through the
// logic for the same kind of record.
Discount EnvMathCoreContext::discountById(int id) const
{
    return m_env->discountModel.discountById(id);
}

RecipeChange EnvMathCoreContext::recipeChangeById(int id) const
{
    return m_env->recipeChangeModel.recipeChangeById(id);
}

RecipeChangeTo EnvMathCoreContext::recipeChangeToById(int id) const
{
    return m_env->recipeChangeToModel.recipeChangeToById(id);
}

PointConfig EnvMathCoreContext::pointConfig() const
{
    return m_env->pointConfig.get();
}

// Read from the environment on each call, so two calls within one computation may see different
// orders if the selection changes in between.
Order EnvMathCoreContext::selectedOrder() const
{
    return m_env->order.get();
}

Client EnvMathCoreContext::client(const QString &uuid) const
{
    return m_logic->clientLogic(uuid).client().result();
}

Discount EnvMathCoreContext::discount(int id) const
{
    return m_logic->discountLogic(id).discount().result();
}

QSet<QString> EnvMathCoreContext::coveredPositions(int discountId, const MenuGroupOwner &slot,
                                                   const QList<ReceiptItem> &items) const
{
    return m_logic->discountLogic(discountId).coveredPositions(slot, items).result();
}

// The discount is named by the query's own argument; the 0 given to the logic object selects no
// step.
DiscountStep EnvMathCoreContext::discountStepByAmount(int discountId, int amount) const
{
    return m_logic->discountStepLogic(0).discountStepByAmount(discountId, amount).result();
}

Recipe EnvMathCoreContext::recipe(int id) const
{
    return m_logic->recipeLogic(id).recipe().result();
}

QList<ReceiptItem> EnvMathCoreContext::promoItems(const QString &orderUuid) const
{
    return m_logic->orderLogic(orderUuid).promoItems().result();
}

// The client goes to the query itself, so the logic object is made without a uuid.
QMap<int, double> EnvMathCoreContext::nPlusOneRemainByClient(const QString &clientUuid) const
{
    return m_logic->nPlusOneToClientLogic(QString()).nPlusOneToClientByClient(clientUuid).result();
}

NPlusOneToClient EnvMathCoreContext::nPlusOneByDiscountAndClient(int discountId, const QString &clientUuid) const
{
    return m_logic->nPlusOneToClientLogic(QString()).byDiscountAndClient(discountId, clientUuid).result();
}

NPlusOneTriggers EnvMathCoreContext::menusPromo() const
{
    return m_logic->menuLogic(0).menusPromo().result();
}

QMap<int, Discount> EnvMathCoreContext::discountsPromo() const
{
    return m_logic->discountLogic(0).discountsPromo().result();
}

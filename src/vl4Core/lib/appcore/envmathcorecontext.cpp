#include "appcore/envmathcorecontext.h"

#include "logic/logicservice.h"
#include "services/env/appenv.h"

EnvMathCoreContext::EnvMathCoreContext(AppEnv *env, LogicService *logic) : m_env(env), m_logic(logic)
{
}

Menu EnvMathCoreContext::menuById(int) const
{
    return Menu();
}

Discount EnvMathCoreContext::discountById(int id) const
{
    return discount(id);
}

RecipeChange EnvMathCoreContext::recipeChangeById(int) const
{
    return RecipeChange();
}

RecipeChangeTo EnvMathCoreContext::recipeChangeToById(int) const
{
    return RecipeChangeTo();
}

PointConfig EnvMathCoreContext::pointConfig() const
{
    return m_env->pointConfig.get();
}

Order EnvMathCoreContext::selectedOrder() const
{
    return m_env->order.get();
}

Client EnvMathCoreContext::client(const QString &uuid) const
{
    QFuture<Client> future = m_logic->clientLogic(uuid).client();
    return future.result();
}

Discount EnvMathCoreContext::discount(int id) const
{
    QFuture<Discount> future = m_logic->discountLogic(id).discount();
    return future.result();
}

QSet<QString> EnvMathCoreContext::coveredPositions(int, const MenuApplicability::Slot &, const QList<ReceiptItem> &) const
{
    return {};
}

DiscountStep EnvMathCoreContext::discountStepByAmount(int, int) const
{
    return DiscountStep();
}

Recipe EnvMathCoreContext::recipe(int) const
{
    return Recipe();
}

QList<ReceiptItem> EnvMathCoreContext::promoItems(const QString &orderUuid) const
{
    QFuture<QList<ReceiptItem>> future = m_logic->orderLogic(orderUuid).promoItems();
    return future.result();
}

QMap<int, double> EnvMathCoreContext::nPlusOneRemainByClient(const QString &) const
{
    return {};
}

NPlusOneToClient EnvMathCoreContext::nPlusOneByDiscountAndClient(int, const QString &) const
{
    return NPlusOneToClient();
}

NPlusOneTriggers EnvMathCoreContext::menusPromo() const
{
    return NPlusOneTriggers();
}

QMap<int, Discount> EnvMathCoreContext::discountsPromo() const
{
    return {};
}

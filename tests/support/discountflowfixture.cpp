#include "discountflowfixture.h"

#include "appcore/envmathcorecontext.h"
#include "logic/mathcorecontext.h"
#include "services/env/appenv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace TestSupport {

// Hands every lookup to the environment's context, which can only be made once the bench's
// environment exists.
class DiscountFlowFixture::Context : public MathCoreContext
{
public:
    MathCoreContext *target = nullptr;

    Menu menuById(int id) const override { return target->menuById(id); }
    QHash<int, Menu> menusByIds(const QList<int> &ids) const override { return target->menusByIds(ids); }
    Discount discountById(int id) const override { return target->discountById(id); }
    RecipeChange recipeChangeById(int id) const override { return target->recipeChangeById(id); }
    RecipeChangeTo recipeChangeToById(int id) const override { return target->recipeChangeToById(id); }
    PointConfig pointConfig() const override { return target->pointConfig(); }
    Order selectedOrder() const override { return target->selectedOrder(); }
    Client client(const QString &uuid) const override { return target->client(uuid); }
    Discount discount(int id) const override { return target->discount(id); }
    QSet<QString> coveredPositions(int discountId, const MenuGroupOwner &slot,
                                   const QList<ReceiptItem> &items) const override
    {
        return target->coveredPositions(discountId, slot, items);
    }
    DiscountStep discountStepByAmount(int discountId, int amount) const override
    {
        return target->discountStepByAmount(discountId, amount);
    }
    Recipe recipe(int id) const override { return target->recipe(id); }
    QList<ReceiptItem> promoItems(const QString &orderUuid) const override { return target->promoItems(orderUuid); }
    QMap<int, double> nPlusOneRemainByClient(const QString &clientUuid) const override
    {
        return target->nPlusOneRemainByClient(clientUuid);
    }
    NPlusOneToClient nPlusOneByDiscountAndClient(int discountId, const QString &clientUuid) const override
    {
        return target->nPlusOneByDiscountAndClient(discountId, clientUuid);
    }
    NPlusOneTriggers menusPromo() const override { return target->menusPromo(); }
    QMap<int, Discount> discountsPromo() const override { return target->discountsPromo(); }
};

DiscountFlowFixture::DiscountFlowFixture()
    : m_context(std::make_unique<Context>())
    , m_bench(std::make_unique<FlowBench>(m_context.get()))
    , m_envContext(std::make_unique<EnvMathCoreContext>(m_bench->env(), m_bench->logic()))
{
    m_context->target = m_envContext.get();
}

DiscountFlowFixture::~DiscountFlowFixture() = default;

bool DiscountFlowFixture::reloadDiscounts() const
{
    const QFuture<void> done = env()->discountModel.update(QString());
    QDeadlineTimer deadline(10000);
    while (!done.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done.isFinished();
}

} // namespace TestSupport

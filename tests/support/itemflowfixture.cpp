#include "itemflowfixture.h"

#include "flows/flowfactory.h"
#include "flows/iflow.h"
#include "logic/mathcorecontext.h"
#include "services/devices/codecheckservice.h"
#include "services/env/appenv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

namespace TestSupport {

namespace {

// The money service's view of the point: plain prices, no promotions, no service fee.
class PlainPointContext : public MathCoreContext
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
    QSet<QString> coveredPositions(int, const MenuApplicability::Slot &, const QList<ReceiptItem> &) const override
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

bool waitFor(const QFuture<void> &future)
{
    QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished();
}

} // namespace

ItemFlowFixture::ItemFlowFixture()
    : m_mathContext(std::make_unique<PlainPointContext>())
    , m_bench(std::make_unique<FlowBench>(m_mathContext.get()))
    , m_codeCheck(std::make_unique<CodeCheckService>(m_bench->env()))
    , m_services(m_bench->services())
{
    m_services.codeCheckService = m_codeCheck.get();
}

ItemFlowFixture::~ItemFlowFixture()
{
    QThreadPool::globalInstance()->waitForDone();
}

QStringList ItemFlowFixture::run(const QString &key, const QJsonObject &args) const
{
    std::unique_ptr<IFlow> flow(FlowFactory::create(key, env(), m_services, args));
    QFuture<QList<QJSValue>> answer = flow->run();
    if (!waitFor(QFuture<void>(answer)))
        return {QStringLiteral("<no answer>")};
    QCoreApplication::processEvents();
    return texts(answer.result());
}

QStringList ItemFlowFixture::texts(const QList<QJSValue> &answer)
{
    QStringList out;
    for (const QJSValue &value : answer)
        out << (value.isBool() ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false")) : value.toString());
    return out;
}

QStringList ItemFlowFixture::journal() const
{
    QStringList tables;
    for (const QString &row : m_bench->journal())
        tables << row.section(QLatin1Char(':'), 0, 0);
    return tables;
}

void ItemFlowFixture::useOrder(const char *base) const
{
    Order order;
    order.setUuid(uuid(base));
    order.setShiftUuid(uuid("g2"));
    order.setIsPaid(value(QStringLiteral("SELECT is_paid FROM `order` WHERE uuid = '%1'").arg(uuid(base))).toInt() == 1);
    env()->order.set(order);
}

bool ItemFlowFixture::loadPaymentObjects() const
{
    return waitFor(env()->kktPaymentObjectModel.update(QString()));
}

} // namespace TestSupport

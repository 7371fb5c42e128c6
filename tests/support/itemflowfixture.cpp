#include "itemflowfixture.h"

#include "emptymathcorecontext.h"

#include "services/env/appenv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

namespace TestSupport {

namespace {

bool waitFor(const QFuture<void> &future)
{
    QDeadlineTimer deadline(10000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished();
}

} // namespace

ItemFlowFixture::ItemFlowFixture()
    : m_mathContext(std::make_unique<EmptyMathCoreContext>())
    , m_bench(std::make_unique<FlowBench>(m_mathContext.get()))
{
}

ItemFlowFixture::~ItemFlowFixture()
{
    QThreadPool::globalInstance()->waitForDone();
}

QStringList ItemFlowFixture::run(const QString &key, const QJsonObject &args) const
{
    return m_bench->run(key, args);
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
    return waitFor(env()->kktPaymentObjectModel.update(QString())) && waitFor(env()->barcodeModel.update(QString()));
}

} // namespace TestSupport

#include "flows/order/createorderflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/ordernumber/ordernumberservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"
#include "shared/quoting.h"

#include <QUuid>

VL4_REGISTER_FLOW("create_order", CreateOrderFlow)

namespace {

constexpr int kCreateOrderRule = 9;

using Quoting::textArgument;

} // namespace

CreateOrderFlow::CreateOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("create_order_flow"))
    , m_orderNumberService(services.orderNumberService)
    , m_tableUuid(textArgument(args, QStringLiteral("tableUuid"), QString()))
    , m_sourceType(textArgument(args, QStringLiteral("source_type"), QStringLiteral("self")))
    , m_source(textArgument(args, QStringLiteral("source"), QStringLiteral("local")))
{
}

QFuture<QList<QJSValue>> CreateOrderFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CREATEORDER]"), QStringLiteral("createorderflow"),
                                            QStringLiteral("CreateOrderFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        const QString refused = OrderFlowRun::text("Невозможно создать!");
        OrderFlowRun::requireRule(businessAccessService, kCreateOrderRule, QVariant(), refused);
        if (!m_orderNumberService)
            throw TextException(refused, QString());
        const QString shiftUuid = appEnv->generalShift.get().uuid();
        const QString orderUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The number may have to come from the hub: asked before the write lock is taken.
        const QString number = m_orderNumberService->orderNumber(orderUuid, shiftUuid);

        TransactionGuard transaction;
        const QString status = logicService->orderStatusLogic(QString()).firstActive().result();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Order order;
        order.setUuid(orderUuid);
        order.setNumber(number);
        order.setShiftUuid(shiftUuid);
        order.setStatus(status);
        order.setTableUuid(m_tableUuid);
        order.setNumberGuests(1);
        order.setSource(m_source);
        order.setSourceType(m_sourceType);
        order.setCreatedAt(now);
        order.setUpdatedAt(now);
        order.setCreatedBy(appEnv->user.get().id);
        EntityRepo::insert(order).waitForFinished();
        appEnv->syncModel.insert(order).waitForFinished();
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order")});
        appEnv->order.set(order);
        return {};
    });
}

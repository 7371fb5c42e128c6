#include "flows/order/cancelprecheckflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("cancel_precheck", CancelPrecheckFlow)

CancelPrecheckFlow::CancelPrecheckFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("cancel_precheck_flow"))
    , m_orderUuid(args.value(QStringLiteral("order_uuid")).toString())
{
    // The order is fixed when the request is made, not when the body gets to run.
    if (m_orderUuid.isEmpty() && appEnv)
        m_orderUuid = appEnv->order.get().uuid();
}

QFuture<QList<QJSValue>> CancelPrecheckFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CANCELPRECHECK]"),
                                            QStringLiteral("cancelprecheckflow"),
                                            QStringLiteral("CancelPrecheckFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        Order order = OrderFlowRun::liveOrder(logicService, m_orderUuid, OrderFlowRun::text("Не удалось отменить предчек"));

        order.setIsPrintedPredcheck(false);
        order.setUpdatedAt(QDateTime::currentDateTimeUtc());
        EntityRepo::insert(order).waitForFinished();
        appEnv->syncModel.insert(order).waitForFinished();
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order")});
        appEnv->order.set(order);
        return {};
    });
}

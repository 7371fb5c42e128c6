#include "flows/changedeliveryorderstatusflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("change_delivery_order_status_flow", ChangeDeliveryOrderStatusFlow)

ChangeDeliveryOrderStatusFlow::ChangeDeliveryOrderStatusFlow(AppEnv *env, const AppServices &services,
                                                             QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("change_delivery_order_status_flow"))
    , orderUuid(args.value(QStringLiteral("order_uuid")).toString())
    , cancel(args.value(QStringLiteral("cancel_order")).toBool())
{
}

QString ChangeDeliveryOrderStatusFlow::nextStatus(const QString &status, bool cancel)
{
    if (cancel)
        return QStringLiteral("closed");
    static const QStringList chain{QStringLiteral("created"),  QStringLiteral("production"),
                                   QStringLiteral("preparation"), QStringLiteral("produced"),
                                   QStringLiteral("to_client"), QStringLiteral("given")};
    const qsizetype step = chain.indexOf(status);
    if (step < 0 || step + 1 >= chain.size())
        return status;
    return chain.at(step + 1);
}

QFuture<QList<QJSValue>> ChangeDeliveryOrderStatusFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CHANGEDELIVERYORDERSTATUS]"),
                                            QStringLiteral("changedeliveryorderstatusflow"),
                                            QStringLiteral("ChangeDeliveryOrderStatusFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return changeStatus(); });
}

QList<QJSValue> ChangeDeliveryOrderStatusFlow::changeStatus()
{
    TransactionGuard transaction;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString uuid = orderUuid.isEmpty() ? appEnv->order.get().uuid() : orderUuid;
    Order order = uuid.isEmpty() ? Order() : logicService->orderLogic(uuid).order().result();
    // Writing a default record would make up an order out of nothing.
    if (order.uuid().isEmpty())
        throw TextException(OrderFlowRun::text("Заказ не найден"), QString());

    order.setUpdatedAt(now);
    const QString status = nextStatus(order.status(), cancel);
    if (status != order.status())
        order.setStatus(status);
    EntityRepo::insert(order).waitForFinished();
    appEnv->syncModel.insert(order).waitForFinished();
    transaction.commit();

    AppEnv::postTablesChanged(appEnv, {QStringLiteral("order")});
    return {};
}

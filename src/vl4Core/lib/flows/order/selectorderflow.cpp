#include "flows/order/selectorderflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>

VL4_REGISTER_FLOW("select_order", SelectOrderFlow)

SelectOrderFlow::SelectOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("select_order_flow"))
    , m_uuid(args.value(QStringLiteral("uuid")).toString())
{
}

QFuture<QList<QJSValue>> SelectOrderFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][SELECTORDER]"), QStringLiteral("selectorderflow"),
                                            QStringLiteral("SelectOrderFlow::run::<lambda_2>::operator ()"),
                                            LogLevel::Critical};
    AppEnv *env = appEnv;
    // The current order is what the GUI reads, so it is set on the application's thread.
    return onFailedWhileAlive(thenWhileAlive(logicService->orderLogic(m_uuid)
        .order(), QCoreApplication::instance(),
              [env](const Order &order) -> QList<QJSValue> {
                  if (order.uuid().isEmpty())
                      return {QJSValue(OrderFlowRun::text("Заказ не найден"))};
                  env->order.set(order);
                  return {};
              }), QCoreApplication::instance(),
                  [](const AppException &failure) { return OrderFlowRun::fail(site, failure); });
}

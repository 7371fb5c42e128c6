#include "flows/order/resetselectedorderflow.h"

#include "flows/flowfactory.h"
#include "services/env/appenv.h"

VL4_REGISTER_FLOW("reset_selected_order", ResetSelectedOrderFlow)

ResetSelectedOrderFlow::ResetSelectedOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("reset_selected_order"))
{
}

QFuture<QList<QJSValue>> ResetSelectedOrderFlow::run()
{
    appEnv->order.set(Order());
    return finished({QJSValue(false)});
}

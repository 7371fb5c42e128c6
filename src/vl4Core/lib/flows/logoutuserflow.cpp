#include "flows/logoutuserflow.h"

#include "flows/flowfactory.h"
#include "models/entity/user.h"
#include "services/env/appenv.h"

VL4_REGISTER_FLOW("logout_user", LogoutUserFlow)

LogoutUserFlow::LogoutUserFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("logout_user_flow"))
{
}

QFuture<QList<QJSValue>> LogoutUserFlow::run()
{
    appEnv->user.set(User());
    return finished({});
}

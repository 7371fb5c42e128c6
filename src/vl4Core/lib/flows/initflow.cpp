#include "flows/initflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/shiftlogic.h"
#include "models/entity/shift.h"
#include "models/entity/user.h"
#include "models/usermodel.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/env/config/waiterconfig.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"
#include "shared/pooltask.h"
#include "shared/quoting.h"

#include <QJsonDocument>
#include <QThreadPool>

VL4_REGISTER_FLOW("init_user_flow", InitUserFlow)

InitUserFlow::InitUserFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("init_user_flow"))
    , userModel(env ? &env->userModel : nullptr)
    , pin(Quoting::textArgument(args, QStringLiteral("code")))
{
}

QFuture<QList<QJSValue>> InitUserFlow::run()
{
    return startOnPool(QThreadPool::globalInstance(), [this] {
        try {
            return body();
        } catch (const AppException &failure) {
            writeLog(QStringLiteral("[FLOW][INIT] status=error msg=") + Quoting::debugQuoted(failure.message())
                         + QStringLiteral(" desc=") + Quoting::debugQuoted(failure.description()),
                     QStringLiteral("initflow.cpp"), QStringLiteral("InitUserFlow::run::<lambda_1>::operator ()"),
                     __LINE__, LogLevel::Critical);
            return QList<QJSValue>{QJSValue(failure.message()), QJSValue(failure.description())};
        }
    });
}

QList<QJSValue> InitUserFlow::body()
{
    // A failed reload is logged by the model, which keeps its previous rows for the lookup below.
    userModel->update().waitForFinished();

    User user;
    if (pin.isEmpty()) {
        user = userModel->userById(appEnv->waiterConfig.get().user_id);
        // A pairing whose user is gone (or was never sent) signs nobody in.
        if (!canSignIn(user))
            return {QJSValue(true)};
    } else {
        user = userModel->userByPin(pin);
        if (!canSignIn(user))
            return {QJSValue(true)};
        const QString stored = ENVRepo::selectENV(WaiterConfig().key());
        WaiterConfig config(QJsonDocument::fromJson(stored.toUtf8()).object());
        config.user_id = user.id;
        ENVRepo::insertENV(config.key(),
                           QString::fromUtf8(QJsonDocument(config.toJson()).toJson(QJsonDocument::Compact)));
    }

    signIn(appEnv, logicService, user);
    return {QJSValue(false)};
}

bool InitUserFlow::canSignIn(const User &user)
{
    return user.isValid() && user.is_active && !user.deleted_at.isValid();
}

void InitUserFlow::signIn(AppEnv *env, LogicService *logic, const User &user)
{
    env->user.set(user);

    // A general shift the terminal already works in stays, even when a newer one exists.
    if (!env->generalShift.get().isValid()) {
        const Shift general = logic->shiftLogic().lastGeneral().result();
        if (!general.uuid().isEmpty())
            env->generalShift.set(general);
    }

    const Shift personal = logic->shiftLogic().personalByUserId(user.id).result();
    env->personalShift.set(personal.uuid().isEmpty() ? Shift() : personal);
}

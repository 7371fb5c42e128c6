/*
 * Turns a typed PIN into a sign-in and reports the outcome as a list of script values: a lone true
 * when the user may not sign in, a lone false on success, and a message with its description when
 * the sign-in threw. Who may sign in, and the sign-in itself, are decided by InitUserFlow.
 */
#include "flows/authpincodeflow.h"

#include "flows/flowfactory.h"
#include "flows/initflow.h"
#include "models/entity/user.h"
#include "models/usermodel.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"
#include "shared/quoting.h"

VL4_REGISTER_FLOW("auth_pin_code", AuthPinCodeFlow)

AuthPinCodeFlow::AuthPinCodeFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("auth_pincode_flow"))
    , userModel(env ? &env->userModel : nullptr)
    , pin(Quoting::textArgument(args, QStringLiteral("code")))
{
}

QFuture<QList<QJSValue>> AuthPinCodeFlow::run()
{
    // A PIN that matches nobody has no branch of its own: whatever userByPin() returns must pass
    // canSignIn().
    const User user = userModel->userByPin(pin);
    if (!InitUserFlow::canSignIn(user))
        return finished({QJSValue(true)});
    // signIn() runs before any future exists, so an exception would leave run() directly instead
    // of failing a future.
    try {
        InitUserFlow::signIn(appEnv, logicService, user);
    } catch (const AppException &failure) {
        // The shift queries failed: answered like the other sign-ins, never thrown at the dispatcher.
        writeLog(QStringLiteral("[FLOW][AUTHPINCODE] status=error msg=") + Quoting::debugQuoted(failure.message())
                     + QStringLiteral(" desc=") + Quoting::debugQuoted(failure.description()),
                 QStringLiteral("authpincodeflow.cpp"), QStringLiteral("AuthPinCodeFlow::run"), __LINE__,
                 LogLevel::Critical);
        return finished({QJSValue(failure.message()), QJSValue(failure.description())});
    }
    return finished({QJSValue(false)});
}

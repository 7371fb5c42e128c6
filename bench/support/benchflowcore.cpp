/*
 * Wires the services to one environment and puts a general shift and a user into it.
 */
#include "benchflowcore.h"

#include "models/entity/shift.h"
#include "services/env/appenv.h"

#include <QDateTime>

// The rules receive pointers to logic and codeCheck, so those members must stay declared before
// them.
BenchFlowCore::BenchFlowCore(AppEnv *env) : logic(env), codeCheck(env), rules(env, &logic, &codeCheck)
{
    services.logicService = &logic;
    services.businessAccessService = &rules;
    services.codeCheckService = &codeCheck;
    Shift general;
    general.setUuid(QStringLiteral("g"));
    general.setType(QStringLiteral("general"));
    general.setCreatedAt(QDateTime::currentDateTimeUtc());
    env->generalShift.set(general);
    User user;
    user.id = 1;
    env->user.set(user);
}

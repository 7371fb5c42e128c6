#pragma once

#include "appcore/appservices.h"
#include "logic/logicservice.h"
#include "services/devices/codecheckservice.h"
#include "services/useraccess/businessaccessservice.h"

class AppEnv;

// What the flows of a benchmark run with, as the program hands it to them: the logic, code check
// and business rule services over the environment, with the general shift "g" open and user 1
// signed in. The money service is the benchmark's own choice: it puts it into
// services.mathCoreService, made over `logic` where it needs one.
class BenchFlowCore
{
public:
    explicit BenchFlowCore(AppEnv *env);

    LogicService logic;
    CodeCheckService codeCheck;
    BusinessAccessService rules;
    AppServices services;
};

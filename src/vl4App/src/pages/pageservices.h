#pragma once

#include "shared/servicelifetime.h"

#include <memory>

class BusinessAccessService;
class IAppCore;
class LogicService;
class MathCoreService;
class UserAccessService;

// The services every page controller and the action factory work with; the core owns them.
struct PageServices
{
    BusinessAccessService *businessAccessService = nullptr;
    UserAccessService *userAccessService = nullptr;
    MathCoreService *mathCoreService = nullptr;
    LogicService *logicService = nullptr;
    // Runs the flows and hub requests that a page's view starts with the page held.
    IAppCore *core = nullptr;
    // Held by a page's work on a pool thread for as long as it calls the services above, which the
    // core may destroy meanwhile. Without a core the services are the caller's and are never ended.
    std::shared_ptr<ServiceLifetime> lifetime = std::make_shared<ServiceLifetime>();
};

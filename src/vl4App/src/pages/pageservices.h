#pragma once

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
};

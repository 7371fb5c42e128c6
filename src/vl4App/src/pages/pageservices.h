#pragma once

class BusinessAccessService;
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
};

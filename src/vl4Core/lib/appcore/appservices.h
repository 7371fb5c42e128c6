#pragma once

#include <QList>

class IService;
class DBService;
class LogicService;
class ILogService;
class IPointService;
class ILocalSyncDbService;
class OrderNumberService;

// The block of service pointers that the core fills once and hands to every flow and flow
// step. The pointers never own: the core owns the services for the life of the process.
// A service whose own class is not part of the library yet is held as a plain service.
struct AppServices
{
    DBService *dbService = nullptr;
    IService *envService = nullptr;
    IService *backSyncDbService = nullptr;
    IService *kktService = nullptr;
    IService *printService = nullptr;
    IService *cashdrawService = nullptr;
    IService *fiscalKktService = nullptr;
    IService *codeCheckService = nullptr;
    IService *rotationDbService = nullptr;
    ILogService *logService = nullptr;
    IPointService *vlApiService = nullptr;
    IService *mathCoreService = nullptr;
    IService *scanService = nullptr;
    IService *scaleService = nullptr;
    IService *acquiringService = nullptr;
    IService *businessAccessService = nullptr;
    IService *userAccessService = nullptr;
    IService *crashDumpService = nullptr;
    LogicService *logicService = nullptr;
    IService *docsInBoxEgaisService = nullptr;
    IService *docsInBoxMarkingService = nullptr;
    IService *orderScreenAppService = nullptr;
    IService *updateTerminalService = nullptr;
    ILocalSyncDbService *localSyncDbService = nullptr;
    IService *maxAgeCheckService = nullptr;
    OrderNumberService *orderNumberService = nullptr;

    // Every service of the block in block order, from the database service to the age
    // check; the order-number service is no service and is left out.
    QList<IService *> services() const;
};

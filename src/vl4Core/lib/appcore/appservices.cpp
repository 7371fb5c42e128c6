#include "appcore/appservices.h"

#include "appcore/iservice.h"

QList<IService *> AppServices::services() const
{
    return {
        dbService,
        envService,
        backSyncDbService,
        kktService,
        printService,
        cashdrawService,
        fiscalKktService,
        codeCheckService,
        rotationDbService,
        logService,
        vlApiService,
        mathCoreService,
        scanService,
        scaleService,
        acquiringService,
        businessAccessService,
        userAccessService,
        crashDumpService,
        logicService,
        docsInBoxEgaisService,
        docsInBoxMarkingService,
        orderScreenAppService,
        updateTerminalService,
        localSyncDbService,
        maxAgeCheckService,
    };
}

/*
 * Gathers the separately typed service pointers into one list of their common base, so that a
 * caller can treat them alike. The concrete headers are needed here because the conversion to
 * IService compiles only with complete classes.
 */
#include "appcore/appservices.h"

#include "appcore/iservice.h"
#include "logic/logicservice.h"
#include "services/db/dbservice.h"
#include "services/logs/ilogservice.h"
#include "services/syncdb/local/ilocalsyncdbservice.h"
#include "services/vlapi/ipointservice.h"

QList<IService *> AppServices::services() const
{
    // A pointer that was not filled goes into the list as null, so the positions never shift and a
    // caller has to check each entry.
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

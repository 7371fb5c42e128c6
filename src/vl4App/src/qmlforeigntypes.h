#pragma once

#include "appcore/appcore.h"
#include "appcore/iappcore.h"
#include "appcore/iservice.h"
#include "services/db/dbservice.h"
#include "services/env/appenv.h"
#include "services/syncdb/isyncdbservice.h"
#include "services/syncdb/local/ilocalsyncdbservice.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/useraccess/businessaccessservice.h"
#include "services/useraccess/useraccessservice.h"

#include <QQmlEngine>

// The core library's classes that QML meets through the application core's properties: known to
// QML by their meta-objects, with no QML name, so QML can neither name nor create them.

struct AppCoreQmlType
{
    Q_GADGET
    QML_FOREIGN(AppCore)
    QML_ANONYMOUS
};

struct IAppCoreQmlType
{
    Q_GADGET
    QML_FOREIGN(IAppCore)
    QML_ANONYMOUS
};

struct AppEnvQmlType
{
    Q_GADGET
    QML_FOREIGN(AppEnv)
    QML_ANONYMOUS
};

struct DBServiceQmlType
{
    Q_GADGET
    QML_FOREIGN(DBService)
    QML_ANONYMOUS
};

struct UserAccessServiceQmlType
{
    Q_GADGET
    QML_FOREIGN(UserAccessService)
    QML_ANONYMOUS
};

struct BusinessAccessServiceQmlType
{
    Q_GADGET
    QML_FOREIGN(BusinessAccessService)
    QML_ANONYMOUS
};

struct LocalSyncDBServiceQmlType
{
    Q_GADGET
    QML_FOREIGN(LocalSyncDBService)
    QML_ANONYMOUS
};

struct IServiceQmlType
{
    Q_GADGET
    QML_FOREIGN(IService)
    QML_ANONYMOUS
};

struct ISyncDBServiceQmlType
{
    Q_GADGET
    QML_FOREIGN(ISyncDBService)
    QML_ANONYMOUS
};

struct ILocalSyncDbServiceQmlType
{
    Q_GADGET
    QML_FOREIGN(ILocalSyncDbService)
    QML_ANONYMOUS
};

#include "services/vlapi/vlapiservice.h"

#include "services/vlapi/vlapi.h"

VLApiService::VLApiService(AppEnv *env, VLAPI *api, QObject *parent)
    : IPointService(parent), m_env(env), m_api(api)
{
}

QFuture<QJsonObject> VLApiService::requestSyncOff()
{
    return m_api->requestSyncOff();
}

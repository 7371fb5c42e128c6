#pragma once

#include "services/vlapi/ipointservice.h"

class AppEnv;
class VLAPI;

// Keeps the terminal's cloud token and pings the back end. Not connected to the cloud yet:
// it never signs in, so `logged` comes only from a stored QR pairing.
class VLApiService : public IPointService
{
    Q_OBJECT
public:
    VLApiService(AppEnv *env, VLAPI *api, QObject *parent = nullptr);

    QFuture<QJsonObject> requestSyncOff() override;

public slots:
    void run() override {}
    void stop() override {}
    QFuture<QJsonObject> syncOff() { return requestSyncOff(); }

private:
    AppEnv *m_env;
    VLAPI *m_api;
};

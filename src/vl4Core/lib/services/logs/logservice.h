#pragma once

#include "services/logs/ilogservice.h"

class AppEnv;
class VLAPI;

// Stores log records in the log database and pushes them to the cloud. The store is not built
// yet: records go to the Qt message output, and there is nothing to push or clear.
class LogService : public ILogService
{
    Q_OBJECT
public:
    LogService(VLAPI *api, AppEnv *env, QObject *parent = nullptr)
        : ILogService(parent), m_api(api), m_env(env)
    {
    }

    void clearLogs() override {}
    void startWriter() override {}

public slots:
    void run() override {}
    void stop() override {}

private:
    VLAPI *m_api;
    AppEnv *m_env;
};

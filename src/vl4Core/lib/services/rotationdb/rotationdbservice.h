#pragma once

#include "appcore/iservice.h"

class AppEnv;

// Removes old rows and compacts the databases on a timer. Retention is not built yet: running
// it removes nothing.
class RotationDBService : public IService
{
    Q_OBJECT
public:
    explicit RotationDBService(AppEnv *env, QObject *parent = nullptr) : IService(parent), m_env(env) {}

public slots:
    void run() override {}
    void stop() override {}

private:
    AppEnv *m_env;
};

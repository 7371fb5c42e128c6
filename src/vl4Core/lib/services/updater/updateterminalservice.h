#pragma once

#include "appcore/iservice.h"

class AppEnv;

// Updates the terminal from its update repository. Not built yet: running it looks for nothing.
class UpdateTerminalService : public IService
{
    Q_OBJECT
public:
    explicit UpdateTerminalService(AppEnv *env, QObject *parent = nullptr) : IService(parent), m_env(env) {}

public slots:
    void run() override {}
    void stop() override {}

private:
    AppEnv *m_env;
};

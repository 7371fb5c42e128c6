#pragma once

#include "appcore/iservice.h"

class AppEnv;

// Confirms a buyer's age through the outside identity service. Not built yet: running it
// connects to nothing.
class MaxAgeCheckService : public IService
{
    Q_OBJECT
public:
    explicit MaxAgeCheckService(AppEnv *env, QObject *parent = nullptr) : IService(parent), m_env(env) {}

public slots:
    void run() override {}
    void stop() override {}

private:
    AppEnv *m_env;
};

#pragma once

#include "shared/icodecheckservice.h"

// Marking codes are checked with the rules of the base alone; no checking device or online
// check runs on this terminal.
class CodeCheckService : public ICodeCheckService
{
    Q_OBJECT
public:
    explicit CodeCheckService(AppEnv *env, QObject *parent = nullptr) : ICodeCheckService(env, parent) {}

public slots:
    void run() override {}
    void stop() override {}
};

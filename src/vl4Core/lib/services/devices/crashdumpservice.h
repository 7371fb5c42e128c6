#pragma once

#include "appcore/iservice.h"

// Crash dumps are not collected on this terminal.
class CrashDumpService : public IService
{
    Q_OBJECT
public:
    explicit CrashDumpService(QObject *parent = nullptr) : IService(parent) {}

public slots:
    void run() override {}
    void stop() override {}
};

#pragma once

#include "appcore/iservice.h"

// Marking documents are received by the main cash desk, not by this terminal.
class DocsInBoxMarkingService : public IService
{
public:
    explicit DocsInBoxMarkingService(QObject *parent = nullptr) : IService(parent) {}

    void run() override {}
    void stop() override {}
};

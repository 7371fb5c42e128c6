#pragma once

#include "services/devices/idocsinboxegaisservice.h"

// Alcohol-register documents are received by the main cash desk, not by this terminal.
class DocsInBoxEgaisService : public IDocsInBoxEgaisService
{
public:
    explicit DocsInBoxEgaisService(QObject *parent = nullptr) : IDocsInBoxEgaisService(parent) {}

    void run() override {}
    void stop() override {}
};

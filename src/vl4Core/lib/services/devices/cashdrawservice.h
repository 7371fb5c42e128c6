#pragma once

#include "services/devices/icashdrawservice.h"

// The cash drawer hangs on the main cash desk; this terminal opens none.
class CashdrawService : public ICashdrawService
{
    Q_OBJECT
public:
    explicit CashdrawService(QObject *parent = nullptr) : ICashdrawService(parent) {}

public slots:
    void run() override {}
    void stop() override {}
};

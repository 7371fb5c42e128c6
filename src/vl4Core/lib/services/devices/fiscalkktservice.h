#pragma once

#include "services/devices/ifiscalkktservice.h"

// Fiscal work is requested from the main cash desk; this terminal drives no register.
class FiscalKktService : public IFiscalKktService
{
    Q_OBJECT
public:
    explicit FiscalKktService(QObject *parent = nullptr) : IFiscalKktService(parent) {}

public slots:
    void run() override {}
    void stop() override {}
};

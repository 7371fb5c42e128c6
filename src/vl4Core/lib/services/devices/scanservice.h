#pragma once

#include "appcore/iservice.h"

// Codes are read by the camera view; no hand scanner is driven by this terminal.
class ScanService : public IService
{
    Q_OBJECT
public:
    explicit ScanService(QObject *parent = nullptr) : IService(parent) {}

public slots:
    void run() override {}
    void stop() override {}
};

#pragma once

#include "services/devices/iscaleservice.h"

// Scales hang on the main cash desk; this terminal weighs nothing.
class ScaleService : public IScaleService
{
    Q_OBJECT
public:
    explicit ScaleService(QObject *parent = nullptr) : IScaleService(parent) {}

signals:
    void testScaleChanged();

public slots:
    void run() override {}
    void stop() override {}
};

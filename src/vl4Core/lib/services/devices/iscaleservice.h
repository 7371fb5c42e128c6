#pragma once

#include "appcore/iservice.h"

// The scales as the program reaches them.
class IScaleService : public IService
{
    Q_OBJECT
public:
    explicit IScaleService(QObject *parent = nullptr) : IService(parent) {}
};


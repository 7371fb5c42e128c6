#pragma once

#include "appcore/iservice.h"

// The acquiring terminal as the program reaches it.
class IAcquiringService : public IService
{
    Q_OBJECT
public:
    explicit IAcquiringService(QObject *parent = nullptr) : IService(parent) {}
};


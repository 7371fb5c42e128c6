#pragma once

#include "appcore/iservice.h"

// The fiscal registers' own fiscal operations as the program reaches them.
class IFiscalKktService : public IService
{
    Q_OBJECT
public:
    explicit IFiscalKktService(QObject *parent = nullptr) : IService(parent) {}
};


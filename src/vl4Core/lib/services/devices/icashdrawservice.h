#pragma once

#include "appcore/iservice.h"

// The cash drawer as the program reaches it.
class ICashdrawService : public IService
{
    Q_OBJECT
public:
    explicit ICashdrawService(QObject *parent = nullptr) : IService(parent) {}
};


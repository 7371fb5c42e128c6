#pragma once

#include "appcore/iservice.h"

// The inbox of alcohol-register documents as the program reaches it.
class IDocsInBoxEgaisService : public IService
{
public:
    explicit IDocsInBoxEgaisService(QObject *parent = nullptr) : IService(parent) {}
};

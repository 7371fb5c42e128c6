#pragma once

#include "appcore/iservice.h"

namespace Kkt {

// The fiscal registers as the program reaches them.
class AbstractService : public IService
{
    Q_OBJECT
public:
    explicit AbstractService(QObject *parent = nullptr) : IService(parent) {}
};

} // namespace Kkt

#pragma once

#include "appcore/iservice.h"

namespace Printing {

// Printing as the program reaches it.
class IPrintService : public IService
{
    Q_OBJECT
public:
    explicit IPrintService(QObject *parent = nullptr) : IService(parent) {}
};

} // namespace Printing

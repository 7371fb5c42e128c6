#pragma once

#include "appcore/iservice.h"

#include <QFuture>

// The LAN sync service as the rest of the program reaches it.
class ILocalSyncDbService : public IService
{
    Q_OBJECT
public:
    explicit ILocalSyncDbService(QObject *parent = nullptr) : IService(parent) {}

    // Whether the local database may be removed: true when no undelivered change is left
    // after waiting at most `limitMs` for delivery, or when the user agrees to lose them.
    virtual QFuture<bool> prepareRemoval(int limitMs) = 0;
};

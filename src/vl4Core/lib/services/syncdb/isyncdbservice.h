#pragma once

#include "appcore/iservice.h"

#include <QString>

// A service that brings the point database in step with another side (the cloud or the hub).
class ISyncDBService : public IService
{
    Q_OBJECT
public:
    explicit ISyncDBService(QObject *parent = nullptr) : IService(parent) {}

signals:
    // The first synchronisation after a start or a sign-in has ended.
    void firstSyncFinished();
    // Rows of `table` changed that the environment keeps in memory.
    void updateEnvEntity(QString table);
};

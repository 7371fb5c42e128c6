#pragma once

#include "appcore/iservice.h"

#include <QFuture>
#include <QJsonObject>

// The cloud API service as the rest of the program reaches it.
class IPointService : public IService
{
    Q_OBJECT
public:
    explicit IPointService(QObject *parent = nullptr) : IService(parent) {}

    // Tells the back end that this terminal no longer synchronises; answers the reply.
    virtual QFuture<QJsonObject> requestSyncOff() = 0;

signals:
    // The terminal has signed in to the cloud (or a QR pairing has been stored).
    void logged();
};

#pragma once

#include "appcore/iservice.h"

#include <QJsonObject>

class OrderScreenAppDevice;

// Guest order screens are served by the main cash desk, not by this terminal.
class OrderScreenAppService : public IService
{
    Q_OBJECT
public:
    explicit OrderScreenAppService(QObject *parent = nullptr) : IService(parent) {}

public slots:
    void run() override {}
    void stop() override {}

private slots:
    void onIsConnectedChanged(OrderScreenAppDevice *device) { Q_UNUSED(device) }
    void onFailedConnection(OrderScreenAppDevice *device) { Q_UNUSED(device) }
    void onSendItemsToClientApps(QJsonObject content) { Q_UNUSED(content) }
    void sendLogoToClientApps() {}
};

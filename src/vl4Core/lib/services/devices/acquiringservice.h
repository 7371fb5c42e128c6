#pragma once

#include "services/devices/iacquiringservice.h"

#include <QJSValue>
#include <QString>

// Card payments are taken by the main cash desk; this terminal drives no acquiring device.
class AcquiringService : public IAcquiringService
{
    Q_OBJECT
public:
    explicit AcquiringService(QObject *parent = nullptr) : IAcquiringService(parent) {}

signals:
    void pushMessage(QString action, int amount, QString body);
    void closeDialog();
    void pushCodeInput();
    void print(QString slip);

public slots:
    void run() override {}
    void stop() override {}
    void runActions(QString uuid, QString type, QJSValue cb) { Q_UNUSED(uuid) Q_UNUSED(type) Q_UNUSED(cb) }
    void callBack(QString code) { Q_UNUSED(code) }
};

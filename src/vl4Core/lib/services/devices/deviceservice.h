#pragma once

#include "appcore/iservice.h"

#include <QFuture>
#include <QJSValue>
#include <QString>

// The device screens of the kit are not shown by this application: nothing is tested and no
// statement is run through it.
class DeviceService : public IService
{
    Q_OBJECT
public:
    explicit DeviceService(QObject *parent = nullptr) : IService(parent) {}

    void run() override {}
    void stop() override {}

public slots:
    void launchTest(QJSValue cb) { Q_UNUSED(cb) }
    // The text is never executed: the answer is finished at once.
    QFuture<void> executeSqlQuery(QString query)
    {
        Q_UNUSED(query)
        return QtFuture::makeReadyFuture();
    }
};

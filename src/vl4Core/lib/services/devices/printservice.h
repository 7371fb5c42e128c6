#pragma once

#include "models/entity/printertask.h"
#include "services/devices/iprintservice.h"

#include <QFuture>
#include <QJSValue>
#include <QList>
#include <QSet>
#include <QString>

namespace Printing {

using VoidFuture = QFuture<void>;

// Printing is requested from the main cash desk; this terminal has no printer, so assigned
// tasks leave no trace and a callback passed here is never answered.
class PrintService : public IPrintService
{
    Q_OBJECT
public:
    explicit PrintService(QObject *parent = nullptr) : IPrintService(parent) {}

public slots:
    void run() override {}
    void stop() override {}
    void setOnlineTerminals(QSet<int> terminalUserIds) { Q_UNUSED(terminalUserIds) }
    void onTasksAssigned(QList<PrinterTask> tasks) { Q_UNUSED(tasks) }
    void runAction(QString uuid, QString type, QJSValue cb) { Q_UNUSED(uuid) Q_UNUSED(type) Q_UNUSED(cb) }
    void repeatTask(QString uuid, QJSValue cb) { Q_UNUSED(uuid) Q_UNUSED(cb) }
    void repeatAllTasks(QJSValue cb) { Q_UNUSED(cb) }
    // Nothing is printed: the answer is finished at once.
    VoidFuture printAcquiringSlip(QString escapedText)
    {
        Q_UNUSED(escapedText)
        return QtFuture::makeReadyFuture();
    }
};

} // namespace Printing

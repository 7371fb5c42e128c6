#pragma once

#include "models/entity/kkttask.h"
#include "services/devices/kktabstractservice.h"

#include <QList>
#include <QSet>

namespace Kkt {

// Fiscal tasks that the hub hands out are carried out by the terminals with a register;
// this one has none, so assigned tasks leave no trace.
class Service : public AbstractService
{
    Q_OBJECT
public:
    explicit Service(QObject *parent = nullptr) : AbstractService(parent) {}

public slots:
    void run() override {}
    void stop() override {}
    void onTasksAssigned(QList<KktTask> tasks) { Q_UNUSED(tasks) }
    void setOnlineTerminals(QSet<int> terminalUserIds) { Q_UNUSED(terminalUserIds) }
};

} // namespace Kkt

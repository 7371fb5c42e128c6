#pragma once

#include "shared/flowcommandhash.h"

#include <QFuture>
#include <QList>
#include <QString>

// Reads back the stored outcomes of one flow's commands for one entity, in the order the
// commands were recorded. A failed read is logged and answered as an empty list.
class FlowHashReader
{
public:
    static QFuture<QList<FlowCommandHash>> all(const QString &flowName, const QString &entityUuid);
    static QFuture<QList<FlowCommandHash>> unfinished(const QString &flowName, const QString &entityUuid);

private:
    static QFuture<QList<FlowCommandHash>> select(const QString &condition);
};

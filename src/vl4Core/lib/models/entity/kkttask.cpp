#include "models/entity/kkttask.h"

QString KktTask::tableName() const
{
    return QStringLiteral("kkt_task");
}

#include "models/entity/maxlog.h"

QString MaxLog::tableName() const
{
    return QStringLiteral("max_logs");
}

#include "models/entity/printertask.h"

QString PrinterTask::tableName() const
{
    return QStringLiteral("printer_task");
}

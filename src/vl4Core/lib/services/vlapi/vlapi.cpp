#include "services/vlapi/vlapi.h"

#include <QFuture>

QFuture<QJsonObject> VLAPI::requestSyncOff()
{
    return QtFuture::makeReadyFuture(QJsonObject());
}

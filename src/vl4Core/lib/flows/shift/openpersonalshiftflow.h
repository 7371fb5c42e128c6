#pragma once

#include "flows/iflow.h"

#include <QDateTime>
#include <QString>

class ShiftModel;

// Opens the waiter's personal shift under the open general shift.
class OpenPersonalShiftFlow : public IFlow
{
public:
    OpenPersonalShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> openShift();

    ShiftModel *shiftModel = nullptr;
    int userId = 0;
    QString parentUuid;
    QString uuid;
    QDateTime openDate;
    bool openDateMalformed = false;
};

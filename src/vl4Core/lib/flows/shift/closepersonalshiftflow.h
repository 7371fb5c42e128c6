#pragma once

#include "flows/iflow.h"

#include <QDateTime>
#include <QString>

class ShiftModel;

// Closes the waiter's open personal shift.
class ClosePersonalShiftFlow : public IFlow
{
public:
    ClosePersonalShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> closeShift();

    ShiftModel *shiftModel = nullptr;
    QString uuid;
    QDateTime closeDate;
    bool closeDateMalformed = false;
    // Whose shift may be closed: the environment's personal shift, or one of the signed-in user.
    QString ownShiftUuid;
    int requesterId = 0;
};

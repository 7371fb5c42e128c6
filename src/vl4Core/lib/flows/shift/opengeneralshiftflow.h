#pragma once

#include "flows/iflow.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>

// Opens the point's general shift with the cash counted per legal entity, on the main terminal.
class OpenGeneralShiftFlow : public IFlow
{
public:
    OpenGeneralShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> openShift();

    int userId = 0;
    QString uuid;
    QDateTime openDate;
    bool openDateMalformed = false;
    QString comment;
    QJsonArray cashBalance;
};

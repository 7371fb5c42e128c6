#pragma once

#include "flows/kegflows/ieditkegflow.h"

// Puts a keg that stands on no tap on the given tap; a keg opened for the first time gets its dates.
class AttachKegFlow : public IEditKegFlow
{
public:
    AttachKegFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString kegUuid;
    QString tapId;
    int rottedDays = 0;
};

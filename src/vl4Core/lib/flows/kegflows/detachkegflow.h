#pragma once

#include "flows/kegflows/ieditkegflow.h"

// Takes a keg off its tap.
class DetachKegFlow : public IEditKegFlow
{
public:
    DetachKegFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString kegUuid;
};

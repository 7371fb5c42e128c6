#pragma once

#include "flows/kegflows/ieditkegflow.h"

// Writes off a volume of a keg that was lost rather than sold.
class SpillKegFlow : public IEditKegFlow
{
public:
    SpillKegFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString kegUuid;
    double quantity = 0;
};

#pragma once

#include "flows/kegflows/ieditkegflow.h"

// Removes a keg, taking it off its tap first.
class DeleteKegFlow : public IEditKegFlow
{
public:
    DeleteKegFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString kegUuid;
};

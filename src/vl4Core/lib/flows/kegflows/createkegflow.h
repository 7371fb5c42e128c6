#pragma once

#include "flows/kegflows/ieditkegflow.h"

// Makes a new keg of a keg-sold menu item, and puts it on the given tap when one is named.
class CreateKegFlow : public IEditKegFlow
{
public:
    CreateKegFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    KegArguments given;
};

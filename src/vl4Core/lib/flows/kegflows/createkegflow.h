#pragma once

#include "flows/kegflows/ieditkegflow.h"

// Makes a new keg of a keg-sold menu item, and puts it on the given tap when one is named.
class CreateKegFlow : public IEditKegFlow
{
public:
    CreateKegFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    int menuId = 0;
    double quantity = 0;
    QString tapId;
    qint64 producedAt = 0;
    qint64 expiredAt = 0;
    int rottedDays = 0;
    QString markcode;
    QString rrStatus;
    QString rrDescription;
};

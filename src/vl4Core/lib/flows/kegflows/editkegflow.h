#pragma once

#include "flows/kegflows/ieditkegflow.h"

// Rewrites a keg's data as given; the volume drawn from it stays.
class EditKegFlow : public IEditKegFlow
{
public:
    EditKegFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QString kegUuid;
    int menuId = 0;
    double quantity = 0;
    QString tapId;
    qint64 producedAt = 0;
    qint64 openedAt = 0;
    qint64 expiredAt = 0;
    int rottedDays = 0;
    bool hasMarkcode = false;
    QString markcode;
    QString rrStatus;
    QString rrDescription;
};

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
    KegArguments given;
    qint64 openedAt = 0;
    bool hasMarkcode = false;
};

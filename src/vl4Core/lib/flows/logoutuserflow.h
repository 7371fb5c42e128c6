#pragma once

#include "flows/iflow.h"

// Signs the current waiter out: forgets who is signed in and answers success at once.
class LogoutUserFlow : public IFlow
{
public:
    LogoutUserFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;
};

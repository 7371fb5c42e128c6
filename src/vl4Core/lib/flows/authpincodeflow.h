#pragma once

#include "flows/iflow.h"

class UserModel;

// Signs in the user whose PIN was typed ("code") with the current general and personal shift, at once
// on the calling thread. The list of users is searched as it stands; the stored pairing is left alone.
class AuthPinCodeFlow : public IFlow
{
public:
    AuthPinCodeFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

private:
    UserModel *userModel = nullptr;
    QString pin;
};

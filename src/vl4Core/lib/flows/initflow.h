#pragma once

#include "flows/iflow.h"

class LogicService;
class User;
class UserModel;

// Makes a user the terminal's current user with the current general and personal shift: the user the
// stored pairing names (no code given), or the one whose PIN was typed ("code"). A PIN sign-in also
// records that user in the stored pairing, so that the next start signs the same user in.
class InitUserFlow : public IFlow
{
public:
    InitUserFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

    // Whether the user may be signed in: a row that exists, is active and was not removed.
    static bool canSignIn(const User &user);
    // Sets the current user and brings the general and personal shift up to date for that user.
    // Blocks on the shift queries; throws the failures of the SQL layer.
    static void signIn(AppEnv *env, LogicService *logic, const User &user);

private:
    QList<QJSValue> body();

    UserModel *userModel = nullptr;
    QString pin;
};

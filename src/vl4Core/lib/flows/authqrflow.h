#pragma once

#include "flows/iflow.h"

class IPointService;
class LocalSyncDBService;
class WaiterConfig;

// Signs this waiter terminal in to its point by pairing it with the hub: from a saved pairing, from the
// hub's QR code, or by the hub's address, port and the code shown in its QR window. The address
// "demodata" makes the terminal a demonstration point instead, with a small fixed data set.
class AuthQRFlow : public IFlow
{
public:
    AuthQRFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

    // Checks one pairing ({"user_id", "hub"}), stores it and announces the sign-in. Blocks; pool only.
    QList<QJSValue> pair(const QJsonObject &pairing);
    // Seeds the demonstration point, or enters the one seeded before with the waiter's orders and
    // shifts kept, and signs its user in; refuses a terminal holding a real point's data. Blocks;
    // pool only.
    QList<QJSValue> demo();

    // The config key of the demonstration user's PIN; "3582" while it holds no value.
    static QString demoPinKey();

private:
    void signIn(const WaiterConfig &config);

    IPointService *pointService = nullptr;
    LocalSyncDBService *localSyncDbService = nullptr;
};

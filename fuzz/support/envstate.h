#pragma once

#include "services/env/appenv.h"

namespace Fuzz {

// The values of an environment's variables, kept once and put back before every input: what the
// program may change of them during an input (the sign-in's domain and the locks it sets, the
// pairing's terminal and waiter configuration, the shifts and the user, the online state) is as it
// was kept. Only the variables that differ are written, so that no change is announced for the rest.
class EnvState
{
public:
    explicit EnvState(const AppEnv &env);

    void restore(AppEnv &env) const;

private:
    template<typename T>
    struct Locked
    {
        T value;
        bool locked = false;
    };

    QString currency;
    qint64 lastUpdate = 0;
    ServerClock serverClock;
    bool isOnline = false;
    Locked<QString> domain;
    bool useHttps = false;
    bool ignoreSslError = false;
    Locked<QString> host;
    Locked<QString> terminalUuid;
    bool supportMode = false;
    bool useMockMode = false;
    bool itemInWork = false;
    Shift generalShift;
    Shift personalShift;
    User user;
    Order order;
    PointConfig pointConfig;
    CommonConfig commonConfig;
    TermianlConfig terminalConfig;
    WaiterConfig waiterConfig;
    SyncConfig syncConfig;
    MqttConfig mqttConfig;
    LogConfig logConfig;
    QString markirovkaCdns;
    DeliveryConfig deliveryConfig;
    PointTerminalConfig pointTerminalConfig;
    GuestScreenConfig guestScreenConfig;
    MaxConfig maxConfig;
    bool syncDisabled = false;
};

} // namespace Fuzz

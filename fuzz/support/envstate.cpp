/*
 * Copies the values of an environment's variables when built and writes them back in restore(),
 * which leaves the copy unchanged, so one copy serves repeated restores. Plain variables go
 * through put(), while those that can be locked go through putLocked(), which brings back the lock
 * along with the value. A variable takes part only with a field, a constructor entry and a line in
 * restore(); without them, a change to it outlives the restore.
 */
#include "envstate.h"

namespace Fuzz {

namespace {

// T is deduced from both arguments, so a kept field must have exactly its variable's type or the
// call does not compile.
template<typename T>
void put(EnvVariable<T> &variable, const T &value)
{
    variable.set(value);
}

// A locked variable ignores writes, and an unlocked one announces every write: it is unlocked and
// written only when it differs.
template<typename T, typename Kept>
void putLocked(LockEnvVariable<T> &variable, const Kept &kept)
{
    // The lock counts as much as the value: a variable kept as "a" and locked, now "a" but
    // unlocked, goes on through all the steps below and ends locked again.
    if (variable.get() == kept.value && variable.isLocked() == kept.locked)
        return;
    variable.unlock();
    variable.set(kept.value);
    // Locking comes last, since a lock set earlier would make the write above void; a variable
    // kept unlocked stays unlocked.
    if (kept.locked)
        variable.lock();
}

} // namespace

EnvState::EnvState(const AppEnv &env)
    : currency(env.currency.get())
    , lastUpdate(env.lastUpdate.get())
    , serverClock(env.serverClock.get())
    , isOnline(env.isOnline.get())
    , domain{env.domain.get(), env.domain.isLocked()}
    , useHttps(env.useHttps.get())
    , ignoreSslError(env.ignoreSslError.get())
    , host{env.host.get(), env.host.isLocked()}
    , terminalUuid{env.terminalUuid.get(), env.terminalUuid.isLocked()}
    , supportMode(env.supportMode.get())
    , useMockMode(env.useMockMode.get())
    , itemInWork(env.itemInWork.get())
    , generalShift(env.generalShift.get())
    , personalShift(env.personalShift.get())
    , user(env.user.get())
    , order(env.order.get())
    , pointConfig(env.pointConfig.get())
    , commonConfig(env.commonConfig.get())
    , terminalConfig(env.terminalConfig.get())
    , waiterConfig(env.waiterConfig.get())
    , syncConfig(env.syncConfig.get())
    , mqttConfig(env.mqttConfig.get())
    , logConfig(env.logConfig.get())
    , markirovkaCdns(env.markirovkaCdns.get())
    , deliveryConfig(env.deliveryConfig.get())
    , pointTerminalConfig(env.pointTerminalConfig.get())
    , guestScreenConfig(env.guestScreenConfig.get())
    , maxConfig(env.maxConfig.get())
    , syncDisabled(env.syncModel.isDisabled())
{
}

void EnvState::restore(AppEnv &env) const
{
    putLocked(env.terminalUuid, terminalUuid);
    putLocked(env.host, host);
    putLocked(env.domain, domain);
    put(env.currency, currency);
    put(env.lastUpdate, lastUpdate);
    put(env.serverClock, serverClock);
    put(env.isOnline, isOnline);
    put(env.useHttps, useHttps);
    put(env.ignoreSslError, ignoreSslError);
    put(env.supportMode, supportMode);
    put(env.useMockMode, useMockMode);
    put(env.itemInWork, itemInWork);
    put(env.generalShift, generalShift);
    put(env.personalShift, personalShift);
    put(env.user, user);
    put(env.order, order);
    put(env.pointConfig, pointConfig);
    put(env.commonConfig, commonConfig);
    put(env.terminalConfig, terminalConfig);
    put(env.waiterConfig, waiterConfig);
    put(env.syncConfig, syncConfig);
    put(env.mqttConfig, mqttConfig);
    put(env.logConfig, logConfig);
    put(env.markirovkaCdns, markirovkaCdns);
    put(env.deliveryConfig, deliveryConfig);
    put(env.pointTerminalConfig, pointTerminalConfig);
    put(env.guestScreenConfig, guestScreenConfig);
    put(env.maxConfig, maxConfig);
    // This flag belongs to the sync model and is no variable, so it is compared here and set only
    // on a difference.
    if (env.syncModel.isDisabled() != syncDisabled)
        env.syncModel.setDisabled(syncDisabled);
}

} // namespace Fuzz

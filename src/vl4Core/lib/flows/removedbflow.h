#pragma once

#include "flows/iflow.h"

#include <QCoreApplication>
#include <QPromise>

#include <memory>

// Takes the terminal back to its first start: once the signed-in user may do it and the LAN
// sync service allows giving up the undelivered changes, it stops every service, resets the
// sign-in state, empties the log and point databases (the files stay), tells the back end
// that the terminal no longer synchronises and starts again the services that the sign-in
// screen needs.
class RemoveDbFlow : public IFlow
{
    Q_DECLARE_TR_FUNCTIONS(RemoveDbFlow)
public:
    RemoveDbFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

    // How long pending changes may take to reach the hub before the user is asked.
    static constexpr int deliveryLimitMs = 30000;

private:
    using Answer = std::shared_ptr<QPromise<QList<QJSValue>>>;

    void askRemoval(const Answer &answer);
    void remove(const Answer &answer);
    void restartSignInServices();

    AppServices services;
};

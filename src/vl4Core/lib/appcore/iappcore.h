#pragma once

#include "flows/flowresult.h"
#include "shared/alivecontinuation.h"

#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QString>

// The application core as pages and UI actions hold it: flows are run by name through it.
class IAppCore : public QObject
{
    Q_OBJECT
public:
    explicit IAppCore(QObject *parent = nullptr) : QObject(parent) {}

    // Runs the flow registered under `name`; the future fails with TextException when the
    // flow answers a failure.
    virtual QFuture<FlowResult> dispatch(const QString &name, const QJsonObject &args) = 0;

    // Asks the hub terminal to run a flow whose outcome the caller does not need (a notice to the
    // departments). The future always finishes normally, at the latest after timeoutMs. Here the
    // flow runs through dispatch(); the application core sends it to the hub.
    virtual QFuture<void> requestOnHub(const QString &name, const QJsonObject &args, int timeoutMs)
    {
        Q_UNUSED(timeoutMs);
        return onFailedOnce(thenOnce(dispatch(name, args), [](FlowResult) {}), []() {});
    }

    // Asks the hub terminal to run a flow whose outcome the waiter must see (printing, sending to
    // work). The future fails with TextException when the hub refuses, cannot be reached or does not
    // answer in time. Here the flow runs through dispatch(); the application core sends it to the hub.
    virtual QFuture<FlowResult> dispatchOnHub(const QString &name, const QJsonObject &args)
    {
        return dispatch(name, args);
    }

signals:
    // A push message after repeated ones have been thinned out.
    void push(int type, QString messasge);
};

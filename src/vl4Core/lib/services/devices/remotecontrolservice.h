/*
 * Keeps the signals and slots of a remote control service while every slot has an empty body.
 * Callers can connect to it and start or stop it without effect, and nothing in the class emits
 * its signals.
 */
#pragma once

#include "appcore/iservice.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QVariant>

class QEvent;

namespace EventFactory {
// The fixed underlying type gives the enum a known size, so a slot can take it by value without
// its full definition.
enum EventSource : int;
}

// Remote access to this terminal is not offered: nothing is captured, sent or received.
class RemoteControlService : public IService
{
    Q_OBJECT
public:
    explicit RemoteControlService(QObject *parent = nullptr) : IService(parent) {}

signals:
    void isConnectedChanged();
    void remoteMouseMove(QPoint p);
    void changeStatus(QString status, QVariant data = QVariant());

private slots:
    void onConnectedVideo() {}
    void onDisconnectedVideo() {}
    void onConnectedEvent() {}
    void onDisconnectedEvent() {}
    void onError(QAbstractSocket::SocketError error) { Q_UNUSED(error) }
    void captureAndSendScreen(int quality) { Q_UNUSED(quality) }
    void eventRecived(QByteArray message) { Q_UNUSED(message) }
    void sendEvent(QEvent *event) { Q_UNUSED(event) }
    void serverEvent(EventFactory::EventSource e) { Q_UNUSED(e) }

public slots:
    void run() override {}
    void start() {}
    void stop() override {}
};

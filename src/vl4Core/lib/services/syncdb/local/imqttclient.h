#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace LocalSync {

// A client of the point's MQTT broker.
class IMqttClient : public QObject
{
    Q_OBJECT
public:
    enum State : quint8 {
        Disconnected = 0,
        Connecting = 1,
        Connected = 2,
    };
    Q_ENUM(State)

    struct Options
    {
        QString hostname;
        quint16 port = 0;
        QString username;
        QString password;
        bool ssl = false;
        QString clientId;
        int keepAlive = 0; // seconds
        bool cleanSession = true;
        QString willTopic;
        QByteArray willMessage;
        bool willRetain = false;
        quint8 willQoS = 0;
    };

    using QObject::QObject;

    virtual void connectToHost(const Options &options) = 0;
    // Orderly MQTT disconnect.
    virtual void disconnectFromHost() = 0;
    // Drops the transport at once; the broker then publishes the last will.
    virtual void abort() = 0;
    virtual State state() const = 0;
    // True when the client accepted the message for sending.
    virtual bool publish(const QString &topic, const QByteArray &payload, quint8 qos, bool retain) = 0;
    // Success is reported later by subscribed(filter).
    virtual void subscribe(const QString &filter, quint8 qos) = 0;

signals:
    void stateChanged(LocalSync::IMqttClient::State state);
    void messageReceived(const QByteArray &payload, const QString &topic);
    void subscribed(const QString &filter);
};

} // namespace LocalSync

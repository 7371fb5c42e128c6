/*
 * Gives the caller of a subscribe request an object to watch: it starts out pending, and the
 * client moves it to Subscribed or Error.
 */
#pragma once

#include <QObject>
#include <QString>

// One subscription request of an MqttClient, from the request to the broker's answer.
class MqttSubscription : public QObject
{
    Q_OBJECT
public:
    enum SubscriptionState {
        Unsubscribed,
        SubscriptionPending,
        Subscribed,
        Error,
    };
    Q_ENUM(SubscriptionState)

    MqttSubscription(const QString &filter, quint8 qos, QObject *parent);

    QString topic() const { return m_filter; }
    quint8 qos() const { return m_qos; }
    SubscriptionState state() const { return m_state; }

    // Called by MqttClient when the broker's answer arrives; it does not itself send anything.
    void setState(SubscriptionState state);

signals:
    void stateChanged(MqttSubscription::SubscriptionState state);

private:
    QString m_filter;
    quint8 m_qos = 0;
    SubscriptionState m_state = SubscriptionPending;
};

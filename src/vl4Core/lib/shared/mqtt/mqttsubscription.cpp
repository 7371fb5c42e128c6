/*
 * Holds a subscription's filter, QoS and state, and signals a state only when it really changes.
 */
#include "shared/mqtt/mqttsubscription.h"

MqttSubscription::MqttSubscription(const QString &filter, quint8 qos, QObject *parent)
    : QObject(parent)
    , m_filter(filter)
    , m_qos(qos)
{
}

void MqttSubscription::setState(SubscriptionState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

#pragma once

#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/snapshotpart.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

namespace LocalSync {

// A transport between the terminals of a point, as the sync service and the hub and link protocols see it.
class ILocalChannel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the transport can deliver to that node now.
    virtual bool hasPeer(const QString &peerUuid) const = 0;
    // Hands one envelope to the transport for that node; false when it cannot be handed over.
    virtual bool send(const QString &peerUuid, const QJsonObject &envelope) = 0;
    // The same for an envelope already written as compact JSON text. The default reads it back and
    // sends the object; a transport that carries text sends it as it is.
    virtual bool sendCompact(const QString &peerUuid, const QByteArray &envelope);
    // Asks the transport to reach the node the presence describes; transports that cannot dial ignore it.
    virtual void connectToPeer(const LocalSync::PeerPresence &presence);

signals:
    void envelopeReceived(const QJsonObject &envelope);
    // A hub's snapshot message whose rows were left as text (readSnapshotPart); a transport that
    // reads every message whole hands snapshots over as envelopes like the rest.
    void snapshotPartReceived(const LocalSync::SnapshotPart &part);
    void peerUp(const QString &peerUuid);
    void peerDown(const QString &peerUuid);
    void peerInfo(const LocalSync::PeerPresence &presence);
};

} // namespace LocalSync

#include "services/syncdb/local/ilocalchannel.h"

#include <QJsonDocument>

namespace LocalSync {

void ILocalChannel::connectToPeer(const PeerPresence &)
{
}

bool ILocalChannel::sendCompact(const QString &peerUuid, const QByteArray &envelope)
{
    const QJsonDocument document = QJsonDocument::fromJson(envelope);
    return document.isObject() && send(peerUuid, document.object());
}

} // namespace LocalSync

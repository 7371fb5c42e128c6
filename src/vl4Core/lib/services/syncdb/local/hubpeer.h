#pragma once

#include "services/syncdb/local/localdevice.h"

#include <QString>
#include <QStringList>

namespace LocalSync {

// What the hub knows of one terminal that said hello.
struct HubPeer
{
    // "lan" or "mqtt": where the latest accepted hello came from; every message to the peer goes there.
    QString channel;
    QString instance;
    // Work started for an older hello compares this and gives up.
    int helloSeq = -1;
    // The synchronised tables the peer subscribed to.
    QStringList tables;
    // Journal id up to which rows have been read for the peer.
    qint64 position = 0;
    // Last journal id delivered to the peer.
    qint64 sentSeq = 0;
    // A welcome, snapshot or feed read is under way.
    bool busy = false;
    // A feed read was asked for while busy.
    bool pumpAgain = false;
    LocalDevice device;
};

} // namespace LocalSync

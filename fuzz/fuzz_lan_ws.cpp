// LAN messages as they arrive on the WebSocket channel.
//
// The first line of an input picks the side: "hub" makes this terminal the point's hub with a peer
// connecting to it, anything else a waiter terminal whose dial to its hub is answered. Every further
// line is one text message on that connection, in order: the handshake first (the hub's answer to
// the link's handshake, or the peer's handshake or pairing request), then envelopes of any type.

#include "support/fuzzsupport.h"
#include "support/lanbench.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<QByteArray> messages = Fuzz::lines(data, size);
    const bool hub = messages.takeFirst().trimmed() == "hub";
    Fuzz::LanBench bench(hub ? Fuzz::LanBench::Role::Hub : Fuzz::LanBench::Role::Link, false);
    QPointer<Fuzz::FakeWsSocket> socket = hub ? bench.acceptPeer() : bench.openHubDial();
    for (const QByteArray &message : std::as_const(messages)) {
        if (!socket)
            break;
        socket->deliver(QString::fromUtf8(message));
        bench.settle();
    }
    return 0;
}

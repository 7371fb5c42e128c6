// LAN messages as they arrive from the point's MQTT broker, with the point commands that come the same
// way.
//
// The first line of an input picks the side ("hub", else a waiter terminal). Every further line is
// one message: its topic, a tab, then its payload; a line without a tab is an empty payload on that
// topic (a presence taken back). The point's prefix is "cafe/point/7": presences arrive on
// "<prefix>/presence/<node>", envelopes on "<prefix>/to/<node>", commands on the prefix itself.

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
    Fuzz::LanBench bench(hub ? Fuzz::LanBench::Role::Hub : Fuzz::LanBench::Role::Link, true);
    for (const QByteArray &message : std::as_const(messages)) {
        Fuzz::FakeMqttClient *broker = bench.broker();
        if (!broker)
            break;
        const qsizetype tab = message.indexOf('\t');
        const QString topic = QString::fromUtf8(tab < 0 ? message : message.left(tab));
        broker->deliver(topic, tab < 0 ? QByteArray() : message.mid(tab + 1));
        bench.settle();
    }
    return 0;
}

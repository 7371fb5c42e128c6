// The text of a QR code that the sign-in page's scanner reads, read as the scanner and the sign-in flow
// read it, without the pairing itself: the text as JSON in the page's script engine, the value handed
// over as the flow's arguments, and from them the hub's address, port and code, or the pairing record
// with the hub it names. The flow with its dials is driven by fuzz_qr_payload.

#include "support/flowcall.h"
#include "support/fuzzsupport.h"

#include "services/env/config/waiterconfig.h"
#include "services/syncdb/local/peerpresence.h"
#include "shared/quoting.h"

#include <QJSEngine>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJSEngine &engine = Fuzz::scriptEngine();
    QJsonObject args;
    if (!Fuzz::readScannedJson(data, size, args))
        return 0;
    const QString address = Quoting::textArgument(args, QStringLiteral("host_ip")).trimmed();
    const QString code = Quoting::textArgument(args, QStringLiteral("code")).trimmed();
    const int port = args.value(QStringLiteral("port")).toInt(0);
    const WaiterConfig config(args);
    const LocalSync::PeerPresence hub = LocalSync::PeerPresence::fromJson(config.hub);
    // What the terminal keeps of a pairing, read back at its next start.
    const WaiterConfig kept(config.toJson());
    const LocalSync::PeerPresence keptHub = LocalSync::PeerPresence::fromJson(kept.hub);
    volatile size_t seen = size_t(address.size()) + size_t(code.size()) + size_t(port) + size_t(hub.ws_port)
                           + size_t(hub.lan.size()) + size_t(keptHub.lan.size()) + size_t(config.toLogJson().size());
    (void)seen;
    // The engine's garbage is collected now and then, as the page's engine does it.
    static unsigned inputs = 0;
    if (++inputs % 256 == 0)
        engine.collectGarbage();
    return 0;
}

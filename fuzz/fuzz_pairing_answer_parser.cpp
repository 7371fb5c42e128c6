// The hub's answer to a pairing request read alone: the answer as the terminal's channel reads it
// (granted with its pairing, or refused with the hub's reason), and the pairing as the sign-in flow
// takes it up, the hub's record and the addresses it names. The whole sign-in over the answer is
// driven by fuzz_pairing_answer.

#include "support/fuzzsupport.h"

#include "services/env/config/waiterconfig.h"
#include "services/syncdb/local/lanaddress.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/syncdb/local/syncmessages.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const LocalSync::PairingAnswer read = LocalSync::readPairingAnswer(answer);
    if (!read.pairing.isEmpty() && !read.fromHub)
        std::abort(); // a pairing granted by something that is no hub's answer
    const WaiterConfig config(read.pairing);
    const LocalSync::PeerPresence hub = LocalSync::PeerPresence::fromJson(config.hub);
    const QStringList dials = LocalSync::orderPeerAddresses(hub.lan, {LocalSync::LanAddress{QStringLiteral("192.168.1.20"), 24}});
    const LocalSync::PeerPresence kept = LocalSync::PeerPresence::fromJson(hub.toJson());
    volatile size_t seen = size_t(kept.uuid.size()) + size_t(read.reason.size()) + size_t(config.user_id) + size_t(hub.ws_port) + size_t(dials.size());
    (void)seen;
    return 0;
}

#include "services/syncdb/local/ilocalchannel.h"

namespace LocalSync {

void ILocalChannel::connectToPeer(const PeerPresence &)
{
}

} // namespace LocalSync

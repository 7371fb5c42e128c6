// The hub's answer to a pairing request, as a waiter terminal signing in by the hub's address, port
// and code receives it.
//
// The terminal, not yet paired, runs the sign-in flow as the sign-in page dispatches it; the hub
// accepts the connection and answers with the whole input as one text message. The pairing it
// carries, if any, is checked, stored and taken up, and the terminal's synchronisation starts with it.

#include "support/flowcall.h"
#include "support/fuzzsupport.h"
#include "support/lanbench.h"

#include "appcore/appservices.h"
#include "services/syncdb/local/localsyncdbservice.h"

#include <QPointer>
#include <QSet>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Fuzz::LanBench bench(Fuzz::LanBench::Role::Unpaired, false);
    AppServices services;
    services.localSyncDbService = bench.service();
    const QJsonObject args{{QStringLiteral("host_ip"), QStringLiteral("192.168.1.10")},
                           {QStringLiteral("port"), 3000},
                           {QStringLiteral("code"), QStringLiteral("123456")}};
    bool answered = false;
    Fuzz::dispatch(QStringLiteral("auth_qr"), args, bench.env(), services, [&bench, &answered, &answer] {
        if (answered || bench.network().dials.isEmpty())
            return;
        Fuzz::FakeWsSocket *hub = bench.network().dials.first();
        if (!hub)
            return;
        answered = true;
        hub->open();
        hub->deliver(answer);
    });
    bench.settle();
    return 0;
}

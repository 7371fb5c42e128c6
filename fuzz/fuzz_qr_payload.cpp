// The text of a QR code that the sign-in page's scanner reads.
//
// The scanner reads the text as JSON in the page's script engine and hands the value to the sign-in
// flow as its arguments (the pairing the hub's QR code carries, or the hub's address, port and code);
// the terminal is not yet paired. A hub named by address is out of reach: every dial fails at once.

#include "support/flowcall.h"
#include "support/fuzzsupport.h"
#include "support/lanbench.h"

#include "appcore/appservices.h"
#include "services/syncdb/local/localsyncdbservice.h"

#include <QJSEngine>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QJsonObject args;
    // A text that is no JSON is refused on the viewfinder and the camera reads on.
    if (!Fuzz::readScannedJson(data, size, args))
        return 0;

    Fuzz::LanBench bench(Fuzz::LanBench::Role::Unpaired, false);
    AppServices services;
    services.localSyncDbService = bench.service();
    Fuzz::dispatch(QStringLiteral("auth_qr"), args, bench.env(), services, [&bench] {
        for (const QPointer<Fuzz::FakeWsSocket> &dial : std::as_const(bench.network().dials)) {
            if (dial)
                dial->fail();
        }
    });
    bench.settle();
    return 0;
}

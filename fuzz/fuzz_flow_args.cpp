// Flows asked for by name with JSON arguments, as the views, the actions and the hub's remote requests
// ask the flow factory for them.
//
// Each line of an input is one request: the flow's name, a space, then its arguments as JSON (anything
// but an object counts as no arguments). The requests run one after another on the flow bench's point,
// with order o1 selected. Two flows are left out: the removal of the local database, which would
// take the point away from under the next requests, and the sign-in by domain, which asks the cloud.

#include "support/flowcall.h"
#include "support/flowrig.h"
#include "support/fuzzsupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A few requests are enough to reach the flows that depend on each other (select, add, change).
constexpr int kMaxRequests = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::FlowRig &rig = Fuzz::FlowRig::instance();
    rig.reset();
    int requests = 0;
    for (const QByteArray &line : Fuzz::lines(data, size)) {
        if (line.isEmpty())
            continue;
        if (++requests > kMaxRequests)
            break;
        const qsizetype space = line.indexOf(' ');
        const QString name = QString::fromUtf8(space < 0 ? line : line.left(space));
        if (name == QLatin1String("remove_db") || name == QLatin1String("auth_domain"))
            continue;
        const QJsonObject args = space < 0 ? QJsonObject() : QJsonDocument::fromJson(line.mid(space + 1)).object();
        Fuzz::dispatch(name, args, rig.env(), rig.services());
    }
    return 0;
}

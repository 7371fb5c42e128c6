#pragma once

#include <QJsonObject>

namespace LocalSync {

// A request the hub has seen, with its answer once there is one.
struct RequestCacheEntry
{
    bool done = false;
    // The keys the response carries besides the envelope and "request_id".
    QJsonObject result;
};

} // namespace LocalSync

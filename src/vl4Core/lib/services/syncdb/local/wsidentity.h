#pragma once

#include <QString>

namespace LocalSync {

// How this terminal introduces itself on the WebSocket channel.
struct WsIdentity
{
    QString node;
    QString token;
    QString pointUuid;
    int terminalUserId = -1;
    bool isMaster = false;
    QString terminalName;
    QString longName;
    QString shortName;
    QString versionName;
    QString versionCode;
};

} // namespace LocalSync

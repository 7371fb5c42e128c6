#pragma once

#include "shared/permissions/permission.h"

#include <functional>

// Asks the platform for permissions the way the application object does on platforms that
// prompt the user: a check answers at once, a request answers later on the GUI thread.
class Permissions
{
public:
    using Handler = std::function<void(Permission::Status)>;
    // What the platform answers; replaceable so that other platforms' answers can be tried.
    using Platform = std::function<Permission::Status(const Permission &, bool asked)>;

    static Permission::Status checkPermission(const Permission &permission);
    // The handler runs on the next turn of the application's event loop, never inside the call.
    static void requestPermission(const Permission &permission, Handler handler);

    // An empty platform restores the desktop one, which grants everything.
    static void setPlatform(Platform platform);
};

#include "shared/permissions/permissions.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

Permission::Status desktopPlatform(const Permission &, bool)
{
    return Permission::Granted;
}

Permissions::Platform &platform()
{
    static Permissions::Platform current = desktopPlatform;
    return current;
}

} // namespace

Permission::Status Permissions::checkPermission(const Permission &permission)
{
    return platform()(permission, false);
}

void Permissions::requestPermission(const Permission &permission, Handler handler)
{
    const Permission::Status answer = platform()(permission, true);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handler = std::move(handler), answer] { handler(answer); },
        Qt::QueuedConnection);
}

void Permissions::setPlatform(Platform replacement)
{
    platform() = replacement ? std::move(replacement) : Platform(desktopPlatform);
}

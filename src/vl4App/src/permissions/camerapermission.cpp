/*
 * Reads the camera permission once, at construction, and translates it into the enum that QML
 * knows.
 */
#include "permissions/camerapermission.h"

#include "shared/permissions/permissions.h"

namespace {

CameraPermission::Status statusOf(Permission::Status status)
{
    switch (status) {
    case Permission::Granted:
        return CameraPermission::Granted;
    case Permission::Denied:
        return CameraPermission::Denied;
    // Falls out of the switch, so a value not listed here also reads as Undetermined.
    case Permission::Undetermined:
        break;
    }
    return CameraPermission::Undetermined;
}

} // namespace

CameraPermission::CameraPermission(QObject *parent)
    : QObject(parent), m_status(statusOf(Permissions::checkPermission(Permission::camera())))
{
}

#pragma once

#include <QMetaType>

// One platform permission that the program asks for. Desktop Linux has no permission
// prompts: every permission counts as granted there.
class Permission
{
public:
    enum Kind { Camera, Bluetooth, Location };
    enum Status { Undetermined, Granted, Denied };
    enum Accuracy { Approximate, Precise };
    enum Availability { WhenInUse, Always };

    static Permission camera() { return Permission(Camera); }
    static Permission bluetooth() { return Permission(Bluetooth); }
    static Permission location(Accuracy accuracy, Availability availability)
    {
        Permission permission(Location);
        permission.m_accuracy = accuracy;
        permission.m_availability = availability;
        return permission;
    }

    Kind kind() const { return m_kind; }
    Accuracy accuracy() const { return m_accuracy; }
    Availability availability() const { return m_availability; }

private:
    explicit Permission(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    Accuracy m_accuracy = Approximate;
    Availability m_availability = WhenInUse;
};

#pragma once

#include <QString>

// One field of the guest form as the new-client rule sees it.
struct GuestFieldEntry
{
    QString key;
    QString caption;
    bool isEmpty = true;
};

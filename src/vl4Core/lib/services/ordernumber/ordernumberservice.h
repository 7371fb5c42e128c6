#pragma once

#include <QString>
#include <QtGlobal>

namespace LocalSync {

// The condition (without "WHERE") on table sync that selects the changes this terminal still has to
// deliver in the given LAN sync role (0 off, 1 hub, 2 link): the hub uploads every undelivered row,
// any other terminal only its own.
QString unsentChangesCondition(quint8 role);

} // namespace LocalSync

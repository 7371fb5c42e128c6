#include "shared/singleinstancelock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

bool acquireSingleInstanceLock(QLockFile **lock)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(folder);
    *lock = new QLockFile(folder + QStringLiteral("/file.lock"));
    return (*lock)->tryLock(100);
}

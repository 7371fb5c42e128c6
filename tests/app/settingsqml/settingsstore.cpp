// The settings screen keeps its choices in the platform settings store: for these suites that store
// is a file in a temporary folder of their own, set before the core reads it, so a run neither sees
// nor changes the preferences of the user running it.
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

void useTemporarySettingsStore()
{
    static QTemporaryDir folder;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useTemporarySettingsStore)

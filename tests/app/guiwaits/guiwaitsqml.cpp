#include "shared/sql/guiwaitprobe.h"

#include <QCoreApplication>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace {

// The probe of GUI thread waits as the suites read it: `GuiWaits.start()`, then `GuiWaits.blocked()`
// lists the statements whose answer the GUI thread waited for since.
class GuiWaitsForQml : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void start() { GuiWaitProbe::setEnabled(true); }
    Q_INVOKABLE void stop() { GuiWaitProbe::setEnabled(false); }
    Q_INVOKABLE QStringList blocked() const { return GuiWaitProbe::blockedStatements(); }
};

void registerGuiWaits()
{
    qmlRegisterSingletonType<GuiWaitsForQml>("vl4GuiWaitTest", 1, 0, "GuiWaits",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * { return new GuiWaitsForQml; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerGuiWaits)

#include "guiwaitsqml.moc"

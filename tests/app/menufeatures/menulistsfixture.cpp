// Lets the modifier tests use the real modifier model of the menu page: after the suite has written
// its dishes and modifier groups to the point database, the core's lists of menu items and recipes
// are read again, and the modifier model is switched on as the menu page does when it is shown.
#include "qmlappcore.h"
#include "services/env/appenv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QThread>

class MenuListsFixture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Reloads the menu and recipe lists and waits for both (at most ten seconds).
    Q_INVOKABLE bool reload()
    {
        AppEnv *env = QmlAppCore::instance()->appEnv();
        const QList<QFuture<void>> loads{env->menuModel.update(), env->recipeModel.update()};
        QDeadlineTimer deadline(10000);
        for (const QFuture<void> &load : loads) {
            while (!load.isFinished() && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(2);
            }
            if (!load.isFinished())
                return false;
        }
        QCoreApplication::processEvents();
        return true;
    }

    Q_INVOKABLE void showModifierChoices()
    {
        QmlAppCore::instance()->menuPage()->recipeChangeViewModel()->setActive(true);
    }
};

static void registerMenuListsFixture()
{
    qmlRegisterSingletonType<MenuListsFixture>("vl4MenuFeaturesTest", 1, 0, "MenuLists",
                                               [](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                                   return new MenuListsFixture(engine);
                                               });
}
Q_COREAPP_STARTUP_FUNCTION(registerMenuListsFixture)

#include "menulistsfixture.moc"

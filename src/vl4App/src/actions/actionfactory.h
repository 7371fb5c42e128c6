#pragma once

#include "actions/iaction.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

class AppEnv;
class IAppCore;
struct PageServices;
struct Pages;

// Makes one action from its arguments, the core that runs its flows, the environment, the pages it
// may open dialogs on, the page services and the root window whose status dialog shows its outcome
// (null before the window has been completed). The caller owns the action.
using ActionCreator = std::function<IAction *(const QJsonObject &args, IAppCore *core, const AppEnv *env,
                                              const Pages &pages, const PageServices &services, QObject *root)>;

// Binds event names (compared exactly) to action classes. Every action of the application is in
// it from the first use on; a registration under a name already present replaces the earlier one.
class ActionFactory
{
public:
    static QHash<QString, ActionCreator> &registry();

    // Never null; the caller owns the action. An unregistered name, or a creator that makes
    // nothing, yields an UnknownAction.
    static IAction *create(const QString &name, const QJsonObject &args, IAppCore *core, const AppEnv *env,
                           const Pages &pages, const PageServices &services, QObject *root);

    // The creator of the action class T, made with the six values in their order.
    template<typename T>
    static ActionCreator creator()
    {
        return [](const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                  const PageServices &services, QObject *root) -> IAction * {
            return new T(args, core, env, pages, services, root);
        };
    }
};

// Adds an action under its event name to the registry when the program starts: one static
// registrar per action, beside its factory table entry. A later registration of the same name
// replaces the earlier one.
class ActionRegistrar
{
public:
    ActionRegistrar(const QString &name, ActionCreator creator)
    {
        ActionFactory::registry().insert(name, std::move(creator));
    }

    template<typename T>
    static ActionRegistrar of(const char *name)
    {
        return ActionRegistrar(QString::fromLatin1(name), ActionFactory::creator<T>());
    }
};

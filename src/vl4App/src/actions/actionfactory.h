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

// Everything an action is made with: its arguments, the core that runs its flows, the pages it
// may open dialogs on, and the root window whose status dialog shows its outcome (null before
// the window has been completed).
struct ActionContext
{
    QJsonObject args;
    IAppCore *core = nullptr;
    const AppEnv *env = nullptr;
    const Pages *pages = nullptr;
    const PageServices *services = nullptr;
    QObject *root = nullptr;
};

using ActionCreator = std::function<IAction *(const ActionContext &)>;

// Binds event names to action classes. Filled by registrars before main runs and only read
// afterwards.
class ActionFactory
{
public:
    static QHash<QString, ActionCreator> &registry();

    // Never null; the caller owns the action. An unregistered name yields an UnknownAction.
    static IAction *create(const QString &name, const QJsonObject &args, IAppCore *core, const AppEnv *env,
                           const Pages &pages, const PageServices &services, QObject *root);
};

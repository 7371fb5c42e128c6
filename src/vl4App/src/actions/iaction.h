#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

class AppEnv;
class AppException;
class BusinessAccessService;
class IAppCore;
class LogicService;
class UserAccessService;
struct PageServices;
struct Pages;

// One UI action, made for one request by its event name and run once. Its future finishes
// normally, fails with an exception (an AppException carries the user texts) or is cancelled;
// the core deletes the action once that future has finished.
class IAction : public QObject
{
    Q_OBJECT
public:
    IAction(IAppCore *core, const AppEnv *env, const Pages &pages, const PageServices &services, QObject *root);

    virtual QFuture<void> run() = 0;

protected:
    // The item discount actions show a refused right through it.
    friend void showAccessFailure(IAction *action, const AppException &failure, const QString &rightTitle);

    // Shows the root window's status dialog ("main.status_dialog") later on the GUI thread; may be
    // called from any thread. Without such a dialog nothing happens.
    void showStatus(const QString &title, const QString &text, bool isError) const;
    void showStatus(const QString &title, const QString &text) const { showStatus(title, text, true); }

    LogicService *logicService;
    BusinessAccessService *businessAccessService;
    UserAccessService *userAccessService;
    IAppCore *core;
    const AppEnv *env;
    QObject *root;
};

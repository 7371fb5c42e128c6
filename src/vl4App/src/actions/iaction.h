#pragma once

#include "actions/actionending.h"
#include "base/pagelock.h"

#include <QFuture>
#include <QHash>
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
    // called from any thread. Without such a dialog nothing happens, and nothing is shown once the
    // employee the action was made for has been signed out by then: it would stand over the PIN page,
    // or before whoever signed in next.
    void showStatus(const QString &title, const QString &text, bool isError) const;
    void showStatus(const QString &title, const QString &text) const { showStatus(title, text, true); }

    // Holds the page behind `lock` for this action (held true) or lets it go (held false); may be
    // called from any thread, and takes effect in the order of the calls. The hold also ends when
    // the action goes, at the lock's deadline or when the page is left, so no ending of the action
    // leaves a page locked.
    void holdPage(PageLock *lock, bool held);

    // Whether the employee the action was made for has been signed out since (see SigningOut). GUI thread; a copy
    // of signingOut() tells the same on another thread.
    bool isSignedOut() const { return m_signingOut.isSignedOut(); }
    const SigningOut &signingOut() const { return m_signingOut; }

    LogicService *logicService;
    BusinessAccessService *businessAccessService;
    UserAccessService *userAccessService;
    IAppCore *core;
    const AppEnv *env;
    QObject *root;

private:
    // GUI thread only.
    QHash<PageLock *, PageLock::Hold> m_pageHolds;
    SigningOut m_signingOut;
};

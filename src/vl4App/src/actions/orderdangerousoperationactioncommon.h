#pragma once

#include "actions/actionending.h"
#include "pages/pages.h"
#include "pages/pageservices.h"

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QString>

#include <memory>

class AppEnv;
class IAppCore;
class StatusDialogBinding;
class UserAccessService;

// Asks the waiter whether to edit an order whose pre-check is printed (rule 7) or whose receipt
// awaits correction (rule 8), on the menu page's status dialog. Going on after a printed pre-check
// cancels the pre-check first. The dialog is shared with the page's other actions: the question is
// put once this object has claimed it, and only its own answer is taken here; another action's claim
// declines it. The question is put on the GUI thread, and whether it still may be is judged there at
// that moment: once the waiter has left the menu page, or the order is no longer the open one, a
// question due there is not put, and the edit is declined, as on its cancel; so is one due anywhere
// once the waiter who asked has been signed out.
class OrderDangerousOperationActionCommon : public QObject
{
    Q_OBJECT
public:
    OrderDangerousOperationActionCommon(const QString &orderUuid, IAppCore *core, Pages pages, PageServices services);
    ~OrderDangerousOperationActionCommon() override;

    // Detaches from the dialog attached before and listens to `binding` instead.
    void attachBinding(StatusDialogBinding *binding);
    // A question on the menu page is put only while the order is still the one open in `env`.
    void keepToOpenOrder(const AppEnv *env) { m_env = env; }
    // A question is put only while the employee who asked is still signed in, on whatever page it would stand.
    void keepToWaiter(const SigningOut &waiter) { m_waiter = waiter; }

    // Puts the question for `rule`; may be called from any thread. The future finishes when the
    // waiter went on, is cancelled when the waiter declined, and fails with a TextException when no
    // view shows the dialog, when the right is refused or when cancelling the pre-check failed.
    QFuture<void> confirm(int rule);

public slots:
    void accept();
    void reject();

private:
    using Promise = std::shared_ptr<QPromise<void>>;

    static void cancel(const Promise &promise);
    // Puts the question for `rule` that `promise` waits on. GUI thread.
    void ask(const Promise &promise, int rule);
    // Takes the pending question over: true when it was still waiting for its answer.
    bool takeAnswer();
    // The question was declined, or given to another action.
    void declined();

    UserAccessService *m_userAccess;
    IAppCore *m_core;
    StatusDialogBinding *m_binding = nullptr;
    StatusDialogBinding *m_menuPageQuestion = nullptr;
    PageLeaving m_menuPageLeaving;
    const AppEnv *m_env = nullptr;
    SigningOut m_waiter;
    mutable QMutex m_mutex;
    Promise m_promise;
    QString m_orderUuid;
    int m_rule = 0;
};

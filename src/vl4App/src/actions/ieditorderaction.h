#pragma once

#include "actions/actionending.h"
#include "actions/iaction.h"
#include "actions/orderdangerousoperationactioncommon.h"
#include "flows/flowresult.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

class MenuPage;
class QJsonObject;

// The base of the actions that change an order or its items: the order selected when the action
// was made, the check every edit runs first, and the flow sequences several actions share.
class IEditOrderAction : public IAction
{
    Q_OBJECT
public:
    IEditOrderAction(IAppCore *core, const AppEnv *env, const Pages &pages, const PageServices &services, QObject *root);
    ~IEditOrderAction() override;

protected:
    // An action on the order named, whatever order the environment has selected.
    IEditOrderAction(const QString &orderUuid, IAppCore *core, const AppEnv *env, const Pages &pages,
                     const PageServices &services, QObject *root);

    // Asks the confirmations of dangerous edits on that status dialog instead of the menu page's.
    void attachConfirmationBinding(StatusDialogBinding *binding) { m_confirmation.attachBinding(binding); }

    // The waiter's rights, then whether the order may be edited, then the confirmations of a printed
    // pre-check and of a receipt awaiting correction. Runs on a pool of its own, since it waits there
    // for the waiter. Fails with OrderDangerousOperationException when the waiter backs out, or has been
    // signed out, with a TextException otherwise. An empty uuid stands for the order selected in the
    // environment.
    QFuture<void> checkEditOrder(const QString &orderUuid, const QStringList &rights);

    // What checkEditOrder() runs on its pool, to be run there within a task of one's own.
    std::function<void()> editOrderCheck(const QString &orderUuid, const QStringList &rights) const;
    static QThreadPool *checkThreads();

    // The same check, and once it passed `next` in the same task, on the check's pool: work meant to follow
    // the check off the GUI thread is chained there rather than in a then() of its own, which Qt 6.4 could
    // run twice when attached here as the check ended. `next` only works out its value (queries that wait
    // there); what the action does with it, and its end, follow on the GUI thread (thenLaterWhileAlive).
    template<typename Next>
    QFuture<std::invoke_result_t<Next &>> checkEditOrderThen(const QString &orderUuid, const QStringList &rights,
                                                             Next next)
    {
        return QtConcurrent::run(checkThreads(), [check = editOrderCheck(orderUuid, rights), next]() mutable {
            check();
            return next();
        });
    }

    // Tells the departments about the order's items in work that went; always finishes normally.
    QFuture<void> printCancelToDepartments();

    // Attaches the client (or detaches the order's client) together with the client's receipt
    // discount and promotions, as one change of the order: a refusal leaves the previous client and
    // their discount as they were.
    QFuture<FlowResult> changeOrderClient(const QString &clientUuid, bool unpin);

    // The arguments of a flow with the action's order named ("order_uuid"), so that the flow refuses
    // an edit that would land on another order opened meanwhile.
    QJsonObject onThisOrder(QJsonObject args) const;

    // What a plain edit locks while its flow runs: the whole menu page, or its order items panel.
    enum class EditLock { Page, Panel };
    // The whole run of a plain edit: the check for "edit_order", then `flow` with `args` while the menu
    // page (or its panel) is locked; it unlocks and the action ends with the flow, a failure shown.
    QFuture<void> runMenuEdit(MenuPage *page, const QString &flow, const QJsonObject &args,
                              EditLock lock = EditLock::Page);

    // Applies the receipt discount the waiter chose on `dialog`: the right "edit_order" asked once more
    // (another waiter's PIN may be asked), then `flow` with the arguments `args` gives once it is
    // granted. The dialog closes and the action ends with the flow, a failure shown first; a dismissed
    // PIN request leaves the dialog open for another try and `applying` false again, while the action
    // still holds it.
    void applyReceiptDiscount(const QString &flow, std::function<QJsonObject()> args, SharedDialog *dialog,
                              bool *applying);

    // Holds the menu page (enabled false) for this action or lets it go (enabled true); see holdPage().
    void setPageEnabled(MenuPage *page, bool enabled);
    // The same for the menu page's order items panel.
    void setPanelEnabled(MenuPage *page, bool enabled);

    // Ends the action on whatever way `chain` fails or is cancelled: `unlock` first, then the
    // failure shown unless the waiter backed out, then the promise finished. Runs on the GUI thread.
    void endOnFailure(QFuture<void> chain, std::function<void()> unlock);
    // Finishes the action's promise unless it has already ended, and lets go of the dialogs it holds. GUI thread only: the core releases the action
    // there on the next turn of its loop once it sees the finish, while QPromise::finish() still reads the
    // promise to run its continuation, so a finish made on another thread could go on in a freed action.
    void finishAction();

    // Whether the action may still ask the waiter on one of the menu page's dialogs: the page has not been left
    // since the action was made (see PageLeaving) and the order is still the open one. Asked on the GUI thread at
    // the moment the dialog would open; where it is false, the action ends there as on the waiter's cancel of
    // that dialog.
    bool mayAskOnMenuPage() const { return !m_menuPageLeaving.isLeft() && isOrderOpen(); }
    // Whether the order the action was made for is still the one open to the waiter who made it: he has neither
    // signed out, nor been signed out by the lock (see SigningOut), nor opened another order since. An action on an
    // order it was given by name is on it as long as he is signed in. GUI thread.
    bool isOrderOpen() const;

    // Sends `flow` with `args` as they are. Until the action has sent anything, only while its order is still open
    // to its waiter (isOrderOpen()): once he has signed out, been locked out or opened another order, nothing is
    // sent and the future is cancelled, which ends the action as the waiter's backing out, with nothing shown on
    // the screen he went on to. A flow sent before is not taken back, and the steps that follow it go on. GUI thread.
    QFuture<FlowResult> dispatchOnOrder(const QString &flow, const QJsonObject &args);

    QString orderUuid;
    // The action's own promise; run() starts it and returns its future.
    QPromise<void> promise;

private:
    struct CheckState;

    OrderDangerousOperationActionCommon m_confirmation;
    std::shared_ptr<CheckState> m_checkState;
    PageLeaving m_menuPageLeaving;
    // Made for the order open at the time, rather than for one named.
    bool m_onOpenOrder;
    bool m_sent = false;
};

#pragma once

#include "actions/actionending.h"
#include "pages/pages.h"
#include "pages/pageservices.h"

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QString>

#include <atomic>
#include <memory>

class IAppCore;
class StatusDialogBinding;
class UserAccessService;

// Asks the waiter whether to edit an order whose pre-check is printed (rule 7) or whose receipt
// awaits correction (rule 8), on the menu page's status dialog. Going on after a printed pre-check
// cancels the pre-check first. Only the question this object asked itself is answered here: the
// dialog is shared with other actions. Once the waiter has left the menu page, a question due there
// is not put: the edit is declined, as on its cancel.
class OrderDangerousOperationActionCommon : public QObject
{
    Q_OBJECT
public:
    OrderDangerousOperationActionCommon(const QString &orderUuid, IAppCore *core, Pages pages, PageServices services);
    ~OrderDangerousOperationActionCommon() override;

    // Detaches from the dialog attached before and listens to `binding` instead.
    void attachBinding(StatusDialogBinding *binding);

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
    // Takes the pending question over: true when it was still waiting for its answer.
    bool takeAnswer();

    UserAccessService *m_userAccess;
    IAppCore *m_core;
    StatusDialogBinding *m_binding = nullptr;
    StatusDialogBinding *m_menuPageQuestion = nullptr;
    PageLeaving m_menuPageLeaving;
    mutable QMutex m_mutex;
    Promise m_promise;
    QString m_orderUuid;
    int m_rule = 0;
    std::atomic_bool m_awaiting{false};
};

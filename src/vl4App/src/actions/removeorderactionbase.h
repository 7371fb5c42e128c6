#pragma once

#include "actions/ieditorderaction.h"

#include <QFuture>
#include <QString>

class CauseDialogBinding;
class StatusDialogBinding;

// The removal of a whole order, as the menu page and the order list both do it: the order's items
// counted, the edit check with the rights that count calls for, an order with items first confirmed
// and cleared (with a write-off reason when items are in work), then removed. Each action gives the
// page whose dialogs ask and whose pageEnabled it locks, and its own steps after a reason and after
// the removal.
class RemoveOrderActionBase : public IEditOrderAction
{
    Q_OBJECT
public:
    QFuture<void> run() override;

protected:
    // The edit check's own confirmations speak of the order selected in the environment.
    RemoveOrderActionBase(const QString &removedUuid, StatusDialogBinding *question, CauseDialogBinding *reason,
                          IAppCore *core, const AppEnv *env, const Pages &pages, const PageServices &services,
                          QObject *root);
    // They speak of the order removed, whatever order is selected.
    struct OnRemovedOrder
    {
    };
    RemoveOrderActionBase(OnRemovedOrder, const QString &removedUuid, StatusDialogBinding *question,
                          CauseDialogBinding *reason, IAppCore *core, const AppEnv *env, const Pages &pages,
                          const PageServices &services, QObject *root);

    virtual void enablePage(bool enabled) = 0;
    // Whether the page whose dialogs ask may still put the removal's questions, judged where one would open: on
    // the menu page, not once the waiter has left it or opened another order since the action was made (see
    // mayAskOnMenuPage()). Where it may not, the removal ends as on their cancel. By default it may as long as the
    // order is still open to the waiter who made the action (isOrderOpen()).
    virtual bool mayAsk() const { return isOrderOpen(); }
    // Clears the order with the reason the waiter picked.
    virtual QFuture<void> clearWithReason(const QString &reasonUuid);
    // The order is gone; the action ends next.
    virtual void orderRemoved() {}

    QFuture<FlowResult> clearOrder(const QString &reasonUuid);

    const QString removedUuid;

private:
    void connectAnswers();
    // The waiter's answers to the questions this action put; the dialogs are shared with the page's other
    // actions, and only the one this action holds answers it.
    void clearAccepted();
    void reasonPicked(const QString &reasonUuid);
    QFuture<void> removeOrder();
    // Ends the removal as the waiter's cancel of its question or of the reasons does.
    void endDeclined();
    // A text in the translation context of the action that shows it.
    QString text(const char *source) const;

    StatusDialogBinding *m_question;
    CauseDialogBinding *m_reason;
    SharedDialog m_clearQuestion;
    SharedDialog m_reasons;
};

#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class AppException;
class IDialogBinding;
class MathCoreService;
class MenuPage;

// Shows a failure of an item discount: a refused right (a failure without a message, with the
// generic message, or "Недостаточно прав" without a description) names the right that is missing.
void showAccessFailure(IAction *action, const AppException &failure, const QString &rightTitle);

// The base of the actions that give the order's lines a discount on a dialog of the menu page: the
// dialog opened on the first line's discount base once the order may be edited, the chosen discount
// applied with the dialog kept for another try after a failure, and a close that waits for an apply
// under way.
class ItemDiscountAction : public IEditOrderAction
{
    Q_OBJECT
protected:
    // The action answers `dialog`, a dialog of the menu page.
    ItemDiscountAction(const QJsonObject &args, IDialogBinding *dialog, IAppCore *core, const AppEnv *env,
                       const Pages &pages, const PageServices &services, QObject *root);

    // Starts the action: the edit check for `rights`, then `prepare` with the first line's discount
    // base, on the action's thread, to fill the dialog, which the action has claimed then and opens
    // next. A refused check ends the action with its texts, the missing right named by
    // `missingRight`; backing out ends it silently.
    QFuture<void> openWithBase(const QStringList &rights, std::function<void(int)> prepare,
                               std::function<QString()> missingRight);

    // Applies the discount: "edit_order" asked once more (another waiter's PIN may be asked), then
    // `flow` with `args`. Done, the dialog closes and the action ends; a failure is shown and the
    // dialog stays for another try, unless the waiter closed it meanwhile; a dismissed PIN request
    // closes the dialog and ends the action.
    void applyDiscount(const QString &flow, const QJsonObject &args);

    // "Редактировать заказ" in the action's own translation context.
    QString editOrderTitle() const;

    // Whether a discount may be accepted now: the dialog is open for this action and nothing is
    // being applied.
    bool canAccept() const { return m_dialog.isHeld() && !m_busy && !promise.future().isFinished(); }

    MenuPage *m_menuPage;
    MathCoreService *m_mathCore;
    QJsonArray m_uuids;
    SharedDialog m_dialog;
    // The dialog was filled for this action.
    bool m_opened = false;

protected slots:
    // The dialog was closed: the action ends, or, while a discount is being applied, that outcome
    // ends it and is shown.
    void reject();

private:
    // The dialog's cancel, or its claim by another action.
    void cancelled();

    bool m_busy = false;
    // The waiter closed the dialog while a discount was being applied: its outcome ends the action.
    bool m_closedWhileBusy = false;
};

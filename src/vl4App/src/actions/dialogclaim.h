#pragma once

#include "dialogs/idialogbinding.h"

#include <QObject>
#include <QPointer>

#include <functional>

// Which live action a dialog shared by a page's actions answers: the one that claimed it last, until it lets
// go. The actions of a page that ask on one dialog (the keypad, the reasons, the discount lists, the modifiers,
// the comment, the question) may all be on their way to it at once: two quick taps, or two actions whose rights
// check or read on the pool end together. Each answer must then reach one of them alone, and none may be left
// waiting on a dialog that has gone to another. So a claim ends the action that held the dialog before, through
// the ending that action gave with its claim, as the waiter's cancel of that dialog ends it: nothing is sent that
// was not sent already, and the action is released as after any other end. GUI thread only.
class DialogClaim
{
public:
    // Claims `binding` for `action`. The action that held it before is let go first, and its `overtaken` runs.
    // Claiming it again for the holder only renews the ending.
    static void claim(const QObject *binding, QObject *action, std::function<void()> overtaken);
    static bool holds(const QObject *binding, const QObject *action);
    // Whether any live action holds `binding`.
    static bool isClaimed(const QObject *binding);
    // Lets go of the binding if `action` holds it; its ending does not run.
    static void release(const QObject *binding, const QObject *action);
    // Lets go of every binding `action` holds, and gives up its waits: an action that has ended answers none.
    static void releaseAll(const QObject *action);
    // Runs `turn` for `action`, on a later turn of the loop, once no live action holds `binding`: for an action
    // that reads what goes with a dialog, asks nothing on it, and so must not end the action whose question stands
    // there. The turn looks again: another action may have claimed the binding first.
    static void whenFree(const QObject *binding, QObject *action, std::function<void()> turn);
};

// One action's side of a dialog it shares with the other actions of its page: the claim it takes before it fills
// and opens the dialog, the answers it takes while it holds it, and a close that never closes the dialog under
// the action that claimed it since. Released with its action. GUI thread only.
class SharedDialog
{
public:
    SharedDialog(IDialogBinding *binding, QObject *action) : m_binding(binding), m_action(action) {}
    ~SharedDialog() { release(); }
    SharedDialog(const SharedDialog &) = delete;
    SharedDialog &operator=(const SharedDialog &) = delete;

    IDialogBinding *binding() const { return m_binding; }
    explicit operator bool() const { return m_binding; }

    // Takes the dialog for the action; `overtaken` ends the action, as the waiter's cancel of the dialog does,
    // once another action claims the dialog in turn.
    void claim(std::function<void()> overtaken);
    // Takes the dialog for the action once no other action holds it (see DialogClaim::whenFree()), then runs
    // `taken`: at once when the dialog is free, else on a later turn after its holder has let go.
    void claimWhenFree(std::function<void()> taken, std::function<void()> overtaken);
    // Whether the dialog's answers are the action's own now.
    bool isHeld() const;
    void release();
    // Opens the dialog, if the action holds it.
    void open();
    // Closes the dialog and lets go, if the action holds it: a dialog claimed by another action since stays
    // open for that one.
    void close();

private:
    QPointer<IDialogBinding> m_binding;
    QObject *m_action;
};

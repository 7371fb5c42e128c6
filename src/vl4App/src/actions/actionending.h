#pragma once

#include "actions/dialogclaim.h"
#include "shared/alivecontinuation.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <atomic>
#include <exception>
#include <memory>
#include <type_traits>

class AppEnv;
class MenuPage;

// How a failed step of a UI action reaches the waiter.
struct ActionFailure
{
    // The waiter backed out (declined a confirmation, dismissed a PIN request): nothing is shown.
    bool backedOut = false;
    QString message;
    QString description;

    // The failure being handled; call inside a catch block. An AppException gives its own texts,
    // anything else the generic "Не удалось выполнить действие", so that no failure leaves an
    // action running with its page locked.
    static ActionFailure current();
    static ActionFailure backOut();
};

// An action's own result: started by run() and finished by whichever ending comes first; later
// endings change nothing. Destroyed unfinished, its future is cancelled.
class ActionResult
{
public:
    void start() { m_promise.start(); }
    // True for the one call that finished it.
    bool finish()
    {
        if (m_ended.exchange(true))
            return false;
        m_promise.finish();
        return true;
    }
    bool isEnded() const { return m_ended; }
    QFuture<void> future() { return m_promise.future(); }

private:
    QPromise<void> m_promise;
    std::atomic_bool m_ended{false};
};

// Hands the outcome of `work` to one of two handlers on the context's thread: `onResult` with the
// value (nothing for a void future), or `onFailure` with what the waiter should see. A cancelled
// step counts as the waiter backing out. A handler never runs once the context is gone.
template<typename T, typename OnResult, typename OnFailure>
void whenSettled(QFuture<T> work, QObject *context, OnResult onResult, OnFailure onFailure)
{
    onCanceledWhileAlive(thenWhileAlive(work, context,
                   [onResult, onFailure](QFuture<T> ended) {
                       if constexpr (std::is_void_v<T>) {
                           try {
                               ended.waitForFinished();
                           } catch (...) {
                               onFailure(ActionFailure::current());
                               return;
                           }
                           onResult();
                       } else {
                           T value;
                           try {
                               value = ended.result();
                           } catch (...) {
                               onFailure(ActionFailure::current());
                               return;
                           }
                           onResult(value);
                       }
                   }), context, [onFailure]() { onFailure(ActionFailure::backOut()); });
}

// As thenWhileAlive(work, context, f), and never at once: `f` runs on a later turn of the context's loop even when
// `work` has already ended as it is attached. The step that follows an action's own work on the pool thus never runs
// inside the run() that started it, and the view that asked for the action has finished with the tap (a menu tile
// takes the focus right after asking) before a dialog of the action opens and takes the focus.
template<typename T, typename F>
auto thenLaterWhileAlive(QFuture<T> work, QObject *context, F f)
{
    // The relay is still running as the continuation is attached, so its end is watched, and a watcher hears of an
    // end on a later turn of the loop.
    auto relay = std::make_shared<QPromise<T>>();
    relay->start();
    auto continued = thenWhileAlive(relay->future(), context, std::move(f));
    whenEnded<T>(work, [relay](const QFuture<T> &ended) { alivecontinuation::passOn(*relay, ended); });
    return continued;
}

// Whether the waiter has left the menu page since an action began. An action that opens one of the page's
// dialogs after a step that takes its time (the rights check, which may wait for another employee's PIN, or a
// read on the pool) looks here where it would open it, on the GUI thread, where the leaving is noted: a look
// taken earlier, or on another thread, leaves the page time to go before the dialog opens. Once the page is
// left, the dialog would stand over the page shown next, for an order no longer open; the action then ends
// where it would have opened it, as the waiter's cancel of that dialog ends it: nothing is written and nothing
// is shown. A dialog already open when the page goes is left to its own answer, and what an action has already
// sent goes on.
class PageLeaving
{
public:
    // Notes the leaving of `page` from now on, as long as `owner` lives (no page: it is never left). GUI thread.
    void watch(MenuPage *page, QObject *owner);
    // Tells the truth of the moment on the GUI thread only.
    bool isLeft() const { return m_left.load(); }

private:
    std::atomic_bool m_left{false};
};

// Whether the employee an action was made for has been signed out since: by the lock, which signs him out and puts the
// PIN page in place of every page while his order stays selected, or by another employee signing in. The action is no
// longer his then, nor anyone else's: it ends, as after a sign-out, before it sends or shows anything, whoever signs in
// next, he again or another, whose rights are not those the action was asked with. The change is noted where the
// signed-in employee changes, on the GUI thread, at the lock's own moment; a copy tells the same on any thread, for as
// long as it is held, so that the action's work on its pool sees it too.
class SigningOut
{
public:
    // Notes from now on, as long as `owner` lives, the signing out of the employee signed in to `env` now (no
    // environment: no one is ever signed out). GUI thread.
    void watch(const AppEnv *env, QObject *owner);
    bool isSignedOut() const { return m_signedOut->load(); }

private:
    std::shared_ptr<std::atomic_bool> m_signedOut = std::make_shared<std::atomic_bool>(false);
};

#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThread>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// thenWhileAlive(future, context, f) does what future.then(context, f) does (f runs on the context's thread
// with the value, the whole future or nothing; a failure passes on, a cancellation cancels the result), and
// f never runs once the context is gone: the result is then cancelled.
//
// With future.then(context, f) the thread that ends the future looks at the context and posts the call to it
// there; a context deleted on its own thread at that moment gets the call posted to freed memory. Here the call
// is posted to the application object, which outlives the contexts of its thread, and the context is looked at
// on its own thread when the call is taken.
//
// What follows the result in the chain (onFailed(context, ...), onCanceled(context, ...), then(context, ...))
// runs on the context's thread, where the result ends, and is safe in the same way.
//
// f and what it holds (a script callback, a model, objects of the context's thread) are let go on the
// context's thread once the call is taken, whether f ran or not: the thread that ended the future holds
// the rest of the chain and may let go of it last.

namespace alivecontinuation {

// What f returns when called as future.then() would call it.
template<typename F, typename T>
auto resultOf()
{
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn, QFuture<T>>)
        return std::type_identity<std::invoke_result_t<Fn, QFuture<T>>>{};
    else if constexpr (std::is_void_v<T>)
        return std::type_identity<std::invoke_result_t<Fn>>{};
    else
        return std::type_identity<std::invoke_result_t<Fn, T>>{};
}

template<typename F, typename T>
using Result = typename decltype(resultOf<F, T>())::type;

template<typename R, typename T, typename F>
void settle(QPromise<R> &promise, F &f, QFuture<T> &ended)
{
    try {
        if constexpr (std::is_invocable_v<std::decay_t<F>, QFuture<T>>) {
            if constexpr (std::is_void_v<R>)
                f(ended);
            else
                promise.addResult(f(ended));
        } else if constexpr (std::is_void_v<T>) {
            ended.waitForFinished(); // passes a failure on without calling f
            if constexpr (std::is_void_v<R>)
                f();
            else
                promise.addResult(f());
        } else {
            if constexpr (std::is_void_v<R>)
                f(ended.result());
            else
                promise.addResult(f(ended.result()));
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

} // namespace alivecontinuation

template<typename T, typename F>
auto thenWhileAlive(QFuture<T> future, QObject *context, F f)
{
    using R = alivecontinuation::Result<F, T>;
    struct State
    {
        QPromise<R> promise;
        QPointer<QObject> context;
        std::optional<F> f;
        State(QObject *c, F &&fn) : context(c), f(std::move(fn)) {}
    };
    auto state = std::make_shared<State>(context, std::move(f));
    QFuture<R> result = state->promise.future();
    state->promise.start();

    // Contexts of the application's thread are reached through the application object; a context of another
    // thread (none of the callers have one) is left to the plain continuation.
    QObject *app = QCoreApplication::instance();
    QObject *relay = app && context && context->thread() == app->thread() ? app : context;

    // Taken on the context's thread. `cancelled` is the cancellation of the future itself: f is not called.
    auto take = [state](QFuture<T> ended, bool cancelled) {
        if (cancelled || !state->context) {
            state->f.reset();
            state->promise.future().cancel();
            state->promise.finish();
            return;
        }
        std::optional<F> f = std::exchange(state->f, std::nullopt);
        alivecontinuation::settle(state->promise, *f, ended);
    };
    // On the application's thread the end is watched rather than attached with then(). Qt 6.4 marks a
    // future finished before it runs what was attached to it: then() attached in between, while the future
    // ends on another thread, runs at once here and once more there, the second time over a promise it has
    // already handed on. A watcher hears of the end exactly once; the state goes with it, on this thread.
    if (relay == app && QThread::currentThread() == app->thread()) {
        const auto ended = [take](const QFuture<T> &done) {
            const QFutureInterfaceBase base = QFutureInterfaceBase::get(done);
            take(done, base.isChainCanceled() && !base.hasException());
        };
        if (future.isFinished()) {
            ended(future);
            return result;
        }
        auto *watcher = new QFutureWatcher<T>(app);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, ended]() {
            ended(watcher->future());
            watcher->deleteLater();
        });
        watcher->setFuture(future);
        return result;
    }
    // Each hop runs where the future ends (at once if it has ended); the state is let go there, so an
    // application object already gone leaves the result cancelled by the promise's own end.
    future
        .then(QtFuture::Launch::Sync,
              [relay, take](QFuture<T> ended) {
                  QMetaObject::invokeMethod(relay, [take, ended]() { take(ended, false); });
              })
        .onCanceled([relay, take, future]() {
            QMetaObject::invokeMethod(relay, [take, future]() { take(future, true); });
        });
    return result;
}

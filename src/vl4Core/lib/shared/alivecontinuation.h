#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Every continuation of the program is attached through this header, never with QFuture's own then(),
// onFailed(), onCanceled() or unwrap(). Qt 6.4 marks a future finished before it runs what was attached
// to it, and stores a continuation attached in between though it has already run it at once: a future
// ending on another thread in that moment runs it twice, the second time over a promise already handed on.
// whenEnded() attaches so that the call is made exactly once; the functions below are built on it:
//
//     thenOnce(future, f)                      as future.then(f), run where the future ends
//     onFailedOnce(future, f)                  as future.onFailed(f)
//     onCanceledOnce(future, f)                as future.onCanceled(f)
//     unwrapOnce(future)                       as future.unwrap()
//     thenWhileAlive(future, context, f)       as future.then(context, f), and only while the context lives
//     onFailedWhileAlive(future, context, f)   as future.onFailed(context, f), likewise
//     onCanceledWhileAlive(future, context, f) as future.onCanceled(context, f), likewise
//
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

// Reaches the protected attach of a future's shared state through a copy of it.
struct Attach : QFutureInterfaceBase
{
    explicit Attach(const QFutureInterfaceBase &of) : QFutureInterfaceBase(of) {}
    using QFutureInterfaceBase::setContinuation;
};

} // namespace alivecontinuation

// Calls `ended` with the future once it has ended: at once on this thread if it has, else on the thread
// that ends it. Qt may call what it keeps a second time; the flag lets only the first call through, and
// `ended` is let go once called. A future has room for one continuation: attach each future once.
template<typename T>
void whenEnded(const QFuture<T> &future, std::function<void(const QFuture<T> &)> ended)
{
    struct Once
    {
        std::atomic_flag taken;
        std::function<void(const QFuture<T> &)> call;
    };
    auto once = std::make_shared<Once>();
    once->call = std::move(ended);
    alivecontinuation::Attach(QFutureInterfaceBase::get(future)).setContinuation([once](const QFutureInterfaceBase &base) {
        if (once->taken.test_and_set())
            return;
        std::function<void(const QFuture<T> &)> call = std::exchange(once->call, nullptr);
        call(QFutureInterface<T>(base).future());
    });
}

namespace alivecontinuation {

// Whether an ended future was cancelled without a failure: what follows it is cancelled, not called.
template<typename T>
bool cancelledOnly(const QFuture<T> &ended)
{
    const QFutureInterfaceBase base = QFutureInterfaceBase::get(ended);
    return base.isChainCanceled() && !base.hasException();
}

// Hands what an ended future holds (its result, failure or cancellation) to the promise and finishes it.
template<typename T>
void passOn(QPromise<T> &promise, QFuture<T> ended)
{
    if (cancelledOnly(ended)) {
        promise.future().cancel();
    } else {
        try {
            ended.waitForFinished();
            if constexpr (!std::is_void_v<T>) {
                for (int i = 0; i < ended.resultCount(); ++i)
                    promise.addResult(ended.resultAt(i));
            }
        } catch (...) {
            promise.setException(std::current_exception());
        }
    }
    promise.finish();
}

// The first argument a failure handler takes, or void for one that takes none.
template<typename F>
struct FailureArg : FailureArg<decltype(&std::decay_t<F>::operator())>
{
};
template<typename C, typename R>
struct FailureArg<R (C::*)() const>
{
    using type = void;
};
template<typename C, typename R, typename A>
struct FailureArg<R (C::*)(A) const>
{
    using type = std::decay_t<A>;
};
template<typename C, typename R>
struct FailureArg<R (C::*)()>
{
    using type = void;
};
template<typename C, typename R, typename A>
struct FailureArg<R (C::*)(A)>
{
    using type = std::decay_t<A>;
};

// As onFailed() settles: a failure of the handler's type (any failure for a handler without an argument)
// goes to the handler, whose answer stands for the value; anything else passes on.
template<typename T, typename F>
void settleFailure(QPromise<T> &promise, F &f, QFuture<T> ended)
{
    if (!QFutureInterfaceBase::get(ended).hasException()) {
        passOn(promise, ended);
        return;
    }
    using Arg = typename FailureArg<F>::type;
    const auto answer = [&promise](auto &&handle) {
        if constexpr (std::is_void_v<T>)
            handle();
        else
            promise.addResult(handle());
    };
    try {
        try {
            ended.waitForFinished();
        } catch (...) {
            if constexpr (std::is_void_v<Arg>) {
                answer([&f]() { return f(); });
            } else {
                try {
                    throw;
                } catch (const Arg &failure) {
                    answer([&f, &failure]() { return f(failure); });
                }
            }
        }
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

// As onCanceled() settles: a cancellation without a failure goes to the handler, anything else passes on.
template<typename T, typename F>
void settleCancellation(QPromise<T> &promise, F &f, QFuture<T> ended)
{
    if (!ended.isCanceled() || QFutureInterfaceBase::get(ended).hasException()) {
        passOn(promise, ended);
        return;
    }
    try {
        if constexpr (std::is_void_v<T>)
            f();
        else
            promise.addResult(f());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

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
    // The hop is made where the future ends (at once if it has ended); the state is let go there, so an
    // application object already gone leaves the result cancelled by the promise's own end.
    whenEnded<T>(future, [relay, take](const QFuture<T> &ended) {
        const bool cancelled = alivecontinuation::cancelledOnly(ended);
        QMetaObject::invokeMethod(relay, [take, ended, cancelled]() { take(ended, cancelled); });
    });
    return result;
}

template<typename T, typename F>
auto thenOnce(QFuture<T> future, F f)
{
    using R = alivecontinuation::Result<F, T>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> result = promise->future();
    promise->start();
    whenEnded<T>(future, [promise, f = std::move(f)](const QFuture<T> &ended) mutable {
        if (alivecontinuation::cancelledOnly(ended)) {
            promise->future().cancel();
            promise->finish();
            return;
        }
        QFuture<T> whole = ended;
        alivecontinuation::settle(*promise, f, whole);
    });
    return result;
}

template<typename T, typename F>
QFuture<T> onFailedOnce(QFuture<T> future, F f)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> result = promise->future();
    promise->start();
    whenEnded<T>(future, [promise, f = std::move(f)](const QFuture<T> &ended) mutable {
        alivecontinuation::settleFailure(*promise, f, ended);
    });
    return result;
}

template<typename T, typename F>
QFuture<T> onCanceledOnce(QFuture<T> future, F f)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> result = promise->future();
    promise->start();
    whenEnded<T>(future, [promise, f = std::move(f)](const QFuture<T> &ended) mutable {
        alivecontinuation::settleCancellation(*promise, f, ended);
    });
    return result;
}

// The inner future's end once the outer one has given it; a failure or cancellation of either passes on.
template<typename T>
QFuture<T> unwrapOnce(QFuture<QFuture<T>> future)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> result = promise->future();
    promise->start();
    whenEnded<QFuture<T>>(future, [promise](const QFuture<QFuture<T>> &outer) {
        if (alivecontinuation::cancelledOnly(outer) || (!QFutureInterfaceBase::get(outer).hasException()
                                                         && outer.resultCount() == 0)) {
            promise->future().cancel();
            promise->finish();
            return;
        }
        QFuture<T> inner;
        try {
            inner = outer.result();
        } catch (...) {
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        whenEnded<T>(inner, [promise](const QFuture<T> &ended) { alivecontinuation::passOn(*promise, ended); });
    });
    return result;
}

template<typename T, typename F>
QFuture<T> onFailedWhileAlive(QFuture<T> future, QObject *context, F f)
{
    return unwrapOnce(thenWhileAlive(future, context, [f = std::move(f)](QFuture<T> ended) mutable {
        QPromise<T> settled;
        QFuture<T> answer = settled.future();
        settled.start();
        alivecontinuation::settleFailure(settled, f, ended);
        return answer;
    }));
}

template<typename T, typename F>
QFuture<T> onCanceledWhileAlive(QFuture<T> future, QObject *context, F f)
{
    // thenWhileAlive does not call on a cancellation: the whole future is handed over as a value.
    auto handler = std::make_shared<F>(std::move(f));
    auto whole = std::make_shared<QPromise<QFuture<T>>>();
    QFuture<QFuture<T>> wrapped = whole->future();
    whole->start();
    whenEnded<T>(future, [whole](const QFuture<T> &ended) {
        whole->addResult(ended);
        whole->finish();
    });
    return unwrapOnce(thenWhileAlive(wrapped, context, [handler](QFuture<T> ended) {
        QPromise<T> settled;
        QFuture<T> answer = settled.future();
        settled.start();
        alivecontinuation::settleCancellation(settled, *handler, ended);
        return answer;
    }));
}

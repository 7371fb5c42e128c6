#pragma once

#include <QException>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Starts the work as a task of the pool and returns the future of its result. Unlike
// QtConcurrent::run, a thread that waits for this future never takes the task over and runs it
// itself: work that opens a write transaction stays off the GUI thread even when the GUI thread waits.
// Whatever the work throws reaches the future as thrown: an exception of the QException family as itself,
// any other (a std::exception from a library) unwrapped, so that its type and its text stay readable.
template<typename Work, typename Result = std::invoke_result_t<Work>>
QFuture<Result> startOnPool(QThreadPool *pool, Work work)
{
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    pool->start([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (const QException &failure) {
            promise->setException(failure);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

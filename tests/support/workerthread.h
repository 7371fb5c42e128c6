#pragma once

#include <QThread>

#include <optional>
#include <utility>

namespace TestSupport {

// Runs the work on a thread of its own and returns its result once the thread has ended (with its
// per-thread database connections released). Unlike waiting on a QtConcurrent future, the waiting
// thread never runs the work itself.
template<typename F>
auto onWorkerThread(F &&work)
{
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        QThread *thread = QThread::create(std::forward<F>(work));
        thread->start();
        thread->wait();
        delete thread;
    } else {
        std::optional<Result> result;
        QThread *thread = QThread::create([&result, &work] { result.emplace(work()); });
        thread->start();
        thread->wait();
        delete thread;
        return std::move(*result);
    }
}

} // namespace TestSupport

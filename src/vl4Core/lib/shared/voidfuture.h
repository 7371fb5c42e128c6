#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>

// A finished void future: ready without an error, or failed with the given exception.
inline QFuture<void> finishedVoidFuture(std::exception_ptr error = nullptr)
{
    QPromise<void> promise;
    promise.start();
    if (error)
        promise.setException(error);
    promise.finish();
    return promise.future();
}

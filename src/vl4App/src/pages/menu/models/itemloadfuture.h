#pragma once

#include "base/failurerecord.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

// The future of one load of a view model that shows only the rows of the item last asked for. The
// rows, read into `rows` by the time `read` ends, go to `apply` on the model's thread, which answers false when another item was asked for
// meanwhile: the future is then cancelled, so that the caller never takes another item's rows for its
// own; it is cancelled as well when the model goes away first. A failed load fails the future, and a
// handled failure is logged as the model's (file, function, line).
template<typename Rows>
QFuture<void> itemLoadFuture(QFuture<void> read, std::shared_ptr<Rows> rows, QObject *model,
                             std::function<bool(Rows)> apply, const QString &file, const QString &function, int line)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> applied = thenWhileAlive(std::move(read), model, [apply = std::move(apply), rows, done]() {
        if (!apply(std::move(*rows)))
            done->future().cancel();
        done->finish();
    });
    applied = onFailedOnce(applied, [done, file, function, line](const AppException &error) {
        writeLog(FailureRecord::plain(error), file, function, line, LogLevel::Warning);
        done->setException(error);
        done->finish();
    });
    applied = onFailedOnce(applied, [done] {
        done->setException(std::current_exception());
        done->finish();
    });
    onCanceledOnce(applied, [done] {
        // The model went away before the rows arrived.
        done->future().cancel();
        done->finish();
    });
    return done->future();
}

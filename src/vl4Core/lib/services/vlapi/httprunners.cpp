#include "services/vlapi/httprunners.h"

#include "services/vlapi/networkclock.h"
#include "shared/exceptions/networkexception.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>

#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr int getTimeoutMs = 30000;
constexpr int timeoutErrorCode = QNetworkReply::TimeoutError;

using Issue = std::function<QNetworkReply *(QNetworkAccessManager *)>;
using ReplyPromise = std::shared_ptr<QPromise<QNetworkReply *>>;

// Runs on the application object's thread: issues the request and settles the promise with the reply
// or the time-out, whichever comes first.
void runRequest(const ReplyPromise &promise, const Issue &issue, bool ignoreSslErrors, int timeoutMs)
{
    promise->start();
    QNetworkReply *reply =
        issue(ignoreSslErrors ? certificateIgnoringNetworkAccessManager() : sharedNetworkAccessManager());
    if (ignoreSslErrors)
        reply->ignoreSslErrors();
    auto settled = std::make_shared<std::atomic<bool>>(false);

    NetworkClock::instance().armTimeout(reply, timeoutMs, [promise, settled, reply] {
        if (settled->exchange(true))
            return;
        // The flag is set first: the abort emits finished, which must not settle the promise again.
        reply->abort();
        reply->deleteLater();
        promise->setException(NetworkException(timeoutErrorCode, 1, QJsonObject()));
        promise->finish();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [promise, settled, reply] {
        if (settled->exchange(true))
            return;
        promise->addResult(reply);
        promise->finish();
    });
    // A reply that goes before it finished still settles the request, as a failure of the network:
    // unsettled, the request would wait out its time-out and then end cancelled, which the answer
    // and failure steps downstream cannot take.
    QObject::connect(reply, &QObject::destroyed, [promise, settled] {
        if (settled->exchange(true))
            return;
        promise->setException(NetworkException(QNetworkReply::OperationCanceledError, 1, QJsonObject()));
        promise->finish();
    });
}

QFuture<QNetworkReply *> start(Issue issue, bool ignoreSslErrors, int timeoutMs)
{
    auto promise = std::make_shared<QPromise<QNetworkReply *>>();
    QFuture<QNetworkReply *> future = promise->future();
    // Queued also on the application object's own thread: the request goes out on a later turn.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [promise, issue = std::move(issue), ignoreSslErrors, timeoutMs] {
            runRequest(promise, issue, ignoreSslErrors, timeoutMs);
        },
        Qt::QueuedConnection);
    return future;
}

} // namespace

QNetworkAccessManager *sharedNetworkAccessManager()
{
    static QNetworkAccessManager *const manager = new QNetworkAccessManager;
    return manager;
}

QNetworkAccessManager *certificateIgnoringNetworkAccessManager()
{
    static QNetworkAccessManager *const manager = new QNetworkAccessManager;
    return manager;
}

QFuture<QNetworkReply *> httpGet(const QNetworkRequest &request, bool ignoreSslErrors)
{
    return start([request](QNetworkAccessManager *manager) { return manager->get(request); }, ignoreSslErrors,
                 getTimeoutMs);
}

QFuture<QNetworkReply *> httpDelete(const QNetworkRequest &request, bool ignoreSslErrors, int timeoutMs)
{
    return start([request](QNetworkAccessManager *manager) { return manager->deleteResource(request); },
                 ignoreSslErrors, timeoutMs);
}

QFuture<QNetworkReply *> httpPatch(const QNetworkRequest &request, const QByteArray &body, bool ignoreSslErrors,
                                   int timeoutMs)
{
    return start(
        [request, body](QNetworkAccessManager *manager) {
            return manager->sendCustomRequest(request, QByteArrayLiteral("PATCH"), body);
        },
        ignoreSslErrors, timeoutMs);
}

QFuture<QNetworkReply *> httpPost(const QNetworkRequest &request, const QByteArray &body, bool ignoreSslErrors,
                                  int timeoutMs)
{
    return start([request, body](QNetworkAccessManager *manager) { return manager->post(request, body); },
                 ignoreSslErrors, timeoutMs);
}

QFuture<QNetworkReply *> httpPostMultipart(const QNetworkRequest &request, QHttpMultiPart *form,
                                           bool ignoreSslErrors, int timeoutMs)
{
    return start([request, form](QNetworkAccessManager *manager) { return manager->post(request, form); },
                 ignoreSslErrors, timeoutMs);
}

QFuture<QNetworkReply *> httpPut(const QNetworkRequest &request, const QByteArray &body, bool ignoreSslErrors,
                                 int timeoutMs)
{
    return start([request, body](QNetworkAccessManager *manager) { return manager->put(request, body); },
                 ignoreSslErrors, timeoutMs);
}

#include "services/useraccess/accessrequest.h"

#include <QFuture>

AccessRequest::AccessRequest(const QString& name, const QList<int>& indexes, const QJSValue& callback,
                             bool withPromise)
    : name(name), indexes(indexes), m_callback(callback)
{
    if (withPromise) {
        m_promise = std::make_unique<QPromise<void>>();
        m_promise->start();
    }
}

AccessRequest::~AccessRequest()
{
    // A request dropped before its answer ends as abandoned, never as granted.
    cancel();
}

QFuture<void> AccessRequest::future() const
{
    return m_promise ? m_promise->future() : QFuture<void>();
}

void AccessRequest::grant()
{
    if (resolved)
        return;
    resolved = true;
    if (m_promise)
        m_promise->finish();
    if (m_callback.isCallable())
        m_callback.call({QJSValue(false)});
}

void AccessRequest::deny(const QException& failure, const QString& callbackText)
{
    if (resolved)
        return;
    resolved = true;
    if (m_promise) {
        m_promise->setException(failure);
        m_promise->finish();
    }
    if (!callbackText.isEmpty() && m_callback.isCallable())
        m_callback.call({QJSValue(callbackText)});
}

void AccessRequest::cancel()
{
    if (resolved)
        return;
    resolved = true;
    if (m_promise) {
        m_promise->future().cancel();
        m_promise->finish();
    }
}

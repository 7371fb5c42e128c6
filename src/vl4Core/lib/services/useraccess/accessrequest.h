#pragma once

#include <QException>
#include <QFuture>
#include <QJSValue>
#include <QList>
#include <QPromise>
#include <QString>

#include <memory>

// One asynchronous rights check: answered through a future (compiled callers)
// or through a QML function. It is resolved once: granted, denied or cancelled.
class AccessRequest
{
public:
    AccessRequest(const QString& name, const QList<int>& indexes, const QJSValue& callback, bool withPromise);
    ~AccessRequest();

    AccessRequest(const AccessRequest&) = delete;
    AccessRequest& operator=(const AccessRequest&) = delete;

    void grant();
    // Fails the future with the given exception; a QML function is told the
    // refusal text only when one is given.
    void deny(const QException& failure, const QString& callbackText = QString());
    void cancel();

    QFuture<void> future() const;

    const QString name;
    const QList<int> indexes;
    bool resolved = false;
    quint64 serial = 0;
    int failedPins = 0;

private:
    QJSValue m_callback;
    std::unique_ptr<QPromise<void>> m_promise;
};

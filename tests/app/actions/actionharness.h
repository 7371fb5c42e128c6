#pragma once

#include "appcore/iappcore.h"
#include "flows/flowfactory.h"
#include "flows/iflow.h"
#include "shared/exceptions/textexception.h"

#include <QCoreApplication>
#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <memory>

class AppEnv;
struct AppServices;

namespace TestSupport {

// The core as the actions see it: every dispatch is recorded with its arguments; a key given a
// canned answer answers it (an empty list is success, [message, description] a failure), a key
// held open answers only when released, every other key runs the real flow over the given
// environment and services.
class RecordingCore : public IAppCore
{
    Q_OBJECT
public:
    RecordingCore(AppEnv *env, const AppServices *services) : m_env(env), m_services(services) {}

    void answer(const QString &key, const QStringList &texts) { m_canned.insert(key, texts); }
    void holdOpen(const QString &key) { m_held.insert(key, {}); }
    // Ends every held dispatch of `key` with `texts`.
    void release(const QString &key, const QStringList &texts = {})
    {
        const auto promises = m_open.values(key);
        m_open.remove(key);
        for (const auto &promise : promises)
            finish(key, *promise, texts);
    }

    QFuture<FlowResult> dispatch(const QString &name, const QJsonObject &args) override
    {
        {
            QMutexLocker locker(&m_mutex);
            m_calls << qMakePair(name, args);
        }
        if (m_held.contains(name)) {
            auto promise = std::make_shared<QPromise<FlowResult>>();
            promise->start();
            m_open.insert(name, promise);
            return promise->future();
        }
        if (m_canned.contains(name)) {
            QPromise<FlowResult> promise;
            promise.start();
            finish(name, promise, m_canned.value(name));
            return promise.future();
        }
        const std::shared_ptr<IFlow> flow(FlowFactory::create(name, m_env, *m_services, args));
        return flow->run().then(QtFuture::Launch::Sync, [flow](QList<QJSValue> list) {
            const FlowResult result(list);
            if (result.isFailure())
                throw TextException(result.message(), result.description());
            return result;
        });
    }

    QList<QPair<QString, QJsonObject>> calls() const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto &call : calls())
            out << call.first;
        return out;
    }
    QJsonObject args(const QString &name) const
    {
        for (const auto &call : calls())
            if (call.first == name)
                return call.second;
        return {};
    }
    // The arguments of the first dispatch of `name` but the order the edit was made on.
    QJsonObject argsBesidesOrder(const QString &name) const
    {
        QJsonObject given = args(name);
        given.remove(QStringLiteral("order_uuid"));
        return given;
    }
    // The order that dispatch names ("order_uuid").
    QString orderOf(const QString &name) const { return args(name).value(QStringLiteral("order_uuid")).toString(); }

private:
    static void finish(const QString &, QPromise<FlowResult> &promise, const QStringList &texts)
    {
        if (texts.isEmpty()) {
            promise.addResult(FlowResult());
        } else {
            promise.setException(TextException(texts.value(0), texts.value(1)));
        }
        promise.finish();
    }

    AppEnv *m_env;
    const AppServices *m_services;
    mutable QMutex m_mutex;
    QList<QPair<QString, QJsonObject>> m_calls;
    QHash<QString, QStringList> m_canned;
    QHash<QString, int> m_held;
    QMultiHash<QString, std::shared_ptr<QPromise<FlowResult>>> m_open;
};

// The root window with its "main.status_dialog": records what it was asked to show.
class StatusDialogStandIn : public QObject
{
    Q_OBJECT
public:
    explicit StatusDialogStandIn(QObject *root) : QObject(root) { setObjectName(QStringLiteral("main.status_dialog")); }

    // [title, text, "error" or "notice"] of every show.
    QList<QStringList> shown;

    Q_INVOKABLE void show(const QVariant &title, const QVariant &text, const QVariant &isError)
    {
        shown << QStringList{title.toString(), text.toString(),
                             isError.toBool() ? QStringLiteral("error") : QStringLiteral("notice")};
    }
};

} // namespace TestSupport

#include "flows/qmlflowcall.h"

#include "flows/flowresult.h"
#include "flows/iflow.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <memory>

namespace {

using Callback = std::shared_ptr<QJSValue>;

void answer(const Callback &callback, const QJSValueList &arguments)
{
    // A callback that is not a function is simply not called; a script error it throws
    // comes back as the call's value and is dropped.
    if (callback->isCallable())
        callback->call(arguments);
}

} // namespace

namespace QmlFlowCall {

std::shared_ptr<QJSValue> holdOnGuiThread(const QJSValue &value)
{
    return std::shared_ptr<QJSValue>(new QJSValue(value), [](QJSValue *held) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread())
            delete held;
        else
            QMetaObject::invokeMethod(app, [held]() { delete held; }, Qt::QueuedConnection);
    });
}

void run(const std::shared_ptr<IFlow> &flow, const QString &key, const QJSValue &script)
{
    QObject *gui = QCoreApplication::instance();
    const Callback callback = holdOnGuiThread(script);
    // The flow's end is watched rather than attached with then(): a flow ending on a pool thread as then() is
    // attached here could have it run twice.
    QFuture<void> answered = thenWhileAlive(flow->run(), gui,
              [callback, key, flow](QList<QJSValue> result) {
                  // A list that carries a failure is logged as the failure it is, never as a success.
                  const FlowResult outcome(result);
                  QString text;
                  if (outcome.isFailure()) {
                      QDebug(&text).nospace() << "[FLOW_RESULT] name=" << key << " status=error msg="
                                              << outcome.message() << " desc=" << outcome.description();
                      writeLog(text, QStringLiteral(__FILE__), QStringLiteral("QmlFlowCall::run"), __LINE__,
                               LogLevel::Warning);
                  } else {
                      QDebug(&text).nospace() << "[FLOW_RESULT] name=" << key << " status=ok";
                      writeLog(text, QStringLiteral(__FILE__), QStringLiteral("QmlFlowCall::run"), __LINE__,
                               LogLevel::Debug);
                  }
                  answer(callback, result);
              });
    answered = onFailedWhileAlive(answered, gui,
                  [callback, key](const AppException &e) {
                      QString text;
                      QDebug(&text).nospace() << "[FLOW_RESULT] name=" << key
                                              << " status=error msg=" << e.message()
                                              << " desc=" << e.description();
                      writeLog(text, QStringLiteral(__FILE__), QStringLiteral("QmlFlowCall::run"),
                               __LINE__, LogLevel::Warning);
                      answer(callback, {QJSValue(e.message()), QJSValue(e.description())});
                  });
    onFailedWhileAlive(answered, gui, [callback, key]() {
            QString text;
            QDebug(&text).nospace() << "[FLOW_RESULT] name=" << key
                                    << " status=error msg=\"unhandled exception\"";
            writeLog(text, QStringLiteral(__FILE__), QStringLiteral("QmlFlowCall::run"), __LINE__,
                     LogLevel::Warning);
            answer(callback, {QJSValue(QObject::tr("Операция не выполнена")),
                              QJSValue(QObject::tr("Повторите действие"))});
        });
}

} // namespace QmlFlowCall

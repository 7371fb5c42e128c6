#pragma once

#include <QJSValue>
#include <QString>

#include <memory>

class IFlow;

// Runs a flow that a QML view dispatched and answers the view's callback on the GUI thread:
// with the elements of the result list, or with a message and a description when the
// flow failed by an exception. Failures never reach QML as exceptions.
namespace QmlFlowCall {
void run(const std::shared_ptr<IFlow> &flow, const QString &key, const QJSValue &callback);

// A script value belongs to its engine's thread: it may be copied and let go only there. A
// continuation that may be dropped on the thread that ends a flow holds the value through this
// holder, whose last owner hands it back to the application's thread to be deleted.
std::shared_ptr<QJSValue> holdOnGuiThread(const QJSValue &value);
}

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
}

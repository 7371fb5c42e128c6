#pragma once

#include <QFuture>
#include <QJSValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class AppException;
class IService;
class LogicService;
class Order;

// What the order, item and status flows share around their bodies: the body runs on the global
// pool (never on a thread that may wait for it), and a handled failure is logged and answered as
// [message, description] (or [message] where the caller reads only that) after the body's
// transaction guard has rolled everything back.
namespace OrderFlowRun {

struct LogSite
{
    QString tag;      // "[FLOW][CLEARORDER]"
    QString file;     // "clearorderflow"
    QString function; // "ClearOrderFlow::run::<lambda_1>::operator ()"
    int level;
    bool messageOnly = false;
};

QFuture<QList<QJSValue>> start(const LogSite &site, std::function<QList<QJSValue>()> body);

// The answer and the log record of a handled failure.
QList<QJSValue> fail(const LogSite &site, const AppException &failure);

// A user text, through translation.
QString text(const char *source);

// Asks the business rule service; a refusal throws TextException(message, the rule's text).
void requireRule(IService *businessAccessService, int rule, const QVariant &value, const QString &message);

// The order's stored row, read inside the flow's write transaction: the environment's copy may be
// stale, so a missing, removed or paid order throws TextException(message, the reason).
Order liveOrder(LogicService *logicService, const QString &uuid, const QString &message);

// The order an edit was made on ("order_uuid" of its arguments), compared with the order selected
// now, inside the flow's write transaction: while the flow waited for the write lock the waiter may
// have gone back and opened another order, and the edit must never land there. Throws
// TextException(message, "Открыт другой заказ") when they differ; an edit that names no order
// (older callers, a peer's request) goes to the selected order as before.
void requireNamedOrderSelected(const QString &namedUuid, const QString &selectedUuid, const QString &message);

} // namespace OrderFlowRun

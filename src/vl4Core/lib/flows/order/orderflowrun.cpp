#include "flows/order/orderflowrun.h"

#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "models/entity/order.h"
#include "services/logs/writelog.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/pooltask.h"
#include "shared/quoting.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThreadPool>

namespace OrderFlowRun {

QFuture<QList<QJSValue>> start(const LogSite &site, std::function<QList<QJSValue>()> body)
{
    return startOnPool(QThreadPool::globalInstance(), [site, body = std::move(body)]() -> QList<QJSValue> {
        try {
            return body();
        } catch (const AppException &failure) {
            return fail(site, failure);
        }
    });
}

QList<QJSValue> fail(const LogSite &site, const AppException &failure)
{
    writeLog(site.tag + QStringLiteral(" status=error msg=") + Quoting::debugQuoted(failure.message())
                 + QStringLiteral(" desc=") + Quoting::debugQuoted(failure.description()),
             site.file, site.function, __LINE__, site.level);
    if (site.messageOnly)
        return {QJSValue(failure.message())};
    return {QJSValue(failure.message()), QJSValue(failure.description())};
}

QString text(const char *source)
{
    return QCoreApplication::translate("OrderFlow", source);
}

void requireRule(IService *businessAccessService, int rule, const QVariant &value, const QString &message)
{
    auto *rules = qobject_cast<BusinessAccessService *>(businessAccessService);
    // Without the rule service nothing can vouch for the change, so it is refused.
    if (!rules)
        throw TextException(message, QString());
    const BusinessRuleResult verdict = rules->check(rule, value);
    if (!verdict.allowed)
        throw TextException(message, verdict.message);
}

Order liveOrder(LogicService *logicService, const QString &uuid, const QString &message)
{
    const Order stored = uuid.isEmpty() ? Order() : logicService->orderLogic(uuid).order().result();
    if (stored.uuid().isEmpty() || stored.deleted_at().isValid())
        throw TextException(message, text("Заказ не найден"));
    if (stored.is_paid())
        throw TextException(message, text("Заказ оплачен"));
    return stored;
}

void requireNamedOrderSelected(const QString &namedUuid, const QString &selectedUuid, const QString &message)
{
    if (!namedUuid.isEmpty() && namedUuid != selectedUuid)
        throw TextException(message, text("Открыт другой заказ"));
}

} // namespace OrderFlowRun

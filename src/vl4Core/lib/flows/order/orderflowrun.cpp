#include "flows/order/orderflowrun.h"

#include "services/logs/writelog.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/pooltask.h"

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
    writeLog(site.tag + QStringLiteral(" status=error msg=") + quoted(failure.message())
                 + QStringLiteral(" desc=") + quoted(failure.description()),
             site.file, site.function, __LINE__, site.level);
    return {QJSValue(failure.message()), QJSValue(failure.description())};
}

QString text(const char *source)
{
    return QCoreApplication::translate("OrderFlow", source);
}

QString quoted(const QString &text)
{
    QString out;
    QDebug(&out).nospace() << text;
    return out;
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

} // namespace OrderFlowRun

#include "flows/payment/promotioncounterstep.h"

#include "logic/mathcoreservice.h"
#include "repos/entityrepo.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/pooltask.h"
#include "shared/quoting.h"

#include <QCoreApplication>

namespace PromotionCounterStep {

QFuture<QList<QJSValue>> start(const Site &site, IService *mathCoreService, const QString &clientUuid, int sign,
                               std::function<QList<ReceiptItem>()> items)
{
    auto *math = qobject_cast<MathCoreService *>(mathCoreService);
    return startOnPool(QThreadPool::globalInstance(), [=]() -> QList<QJSValue> {
        try {
            if (clientUuid.isEmpty())
                return {};
            if (!math)
                throw TextException(QCoreApplication::translate("FlowCommand", "Ошибка логики приложения"), QString());
            const QList<NPlusOneToClient> rows = math->promotionCounters(clientUuid, items(), sign);
            // One statement: the counters of a step are written all together or not at all.
            if (!rows.isEmpty())
                EntityRepo::insert(rows).waitForFinished();
            return {};
        } catch (const AppException &failure) {
            writeLog(site.tag + QStringLiteral(" op=") + site.op + QStringLiteral(" status=error msg=")
                         + Quoting::debugQuoted(failure.message()) + QStringLiteral(" desc=")
                         + Quoting::debugQuoted(failure.description()),
                     site.file, site.function, __LINE__, LogLevel::Warning);
            return {QJSValue(failure.message()), QJSValue(failure.description())};
        }
    });
}

} // namespace PromotionCounterStep

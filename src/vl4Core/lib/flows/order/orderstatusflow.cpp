#include "flows/order/orderstatusflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/datetimeutils.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("order_status", OrderStatusFlow)

OrderStatusFlow::OrderStatusFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QString())
    , uuid(args.value(QStringLiteral("uuid")).toString())
    , statusName(args.value(QStringLiteral("statusName")).toString())
{
}

QFuture<QList<QJSValue>> OrderStatusFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][ORDERSTATUS]"), QStringLiteral("orderstatusflow"),
                                            QStringLiteral("OrderStatusFlow::run::<lambda_4>::operator ()"),
                                            LogLevel::Critical};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        // The status row and its journal entry commit together: a status that never reaches the
        // journal would never reach the hub either.
        TransactionGuard transaction;
        const Order stored = logicService->orderLogic(uuid).order().result();
        if (stored.uuid().isEmpty() || stored.deleted_at().isValid())
            throw TextException(OrderFlowRun::text("Неудалось найти заказ"), QString());
        // An order always has a status; an empty name would blank it.
        if (statusName.trimmed().isEmpty())
            throw TextException(OrderFlowRun::text("Не удалось изменить статус заказа"),
                                OrderFlowRun::text("Статус не указан"));

        order = stored;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        order.setStatus(statusName);
        order.setUpdatedAt(now);
        AsyncSQLQuery::exec(QStringLiteral("UPDATE `order` SET status = ?, updated_at = ? WHERE uuid = ?"),
                            QVariantList{statusName, dateTimeToIsoText(now), stored.uuid()})
            .waitForFinished();
        appEnv->syncModel.insert(order).waitForFinished();
        transaction.commit();

        // The terminal's own copy of the order follows, or the next item flow would judge it stale.
        if (appEnv->order.get().uuid() == order.uuid())
            appEnv->order.set(order);
        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order")});
        return {};
    });
}

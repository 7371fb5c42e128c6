#include "flows/order/removeorderflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "models/entity/tablebookingtotable.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("remove_order", RemoveOrderFlow)

namespace {

constexpr int kRemoveOrderRule = 5;

} // namespace

RemoveOrderFlow::RemoveOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("remove_order_flow"))
    , m_uuid(args.value(QStringLiteral("uuid")).toString())
{
}

QFuture<QList<QJSValue>> RemoveOrderFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][REMOVEORDER]"), QStringLiteral("removeorderflow"),
                                            QStringLiteral("RemoveOrderFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        OrderFlowRun::requireRule(businessAccessService, kRemoveOrderRule, m_uuid,
                                  OrderFlowRun::text("Невозможно удалить заказ!"));
        const QDateTime removedAt = QDateTime::currentDateTimeUtc();
        OrderLogic orderLogic = logicService->orderLogic(m_uuid);
        Order order = orderLogic.order().result();
        if (order.uuid().isEmpty())
            throw TextException(OrderFlowRun::text("Заказ не найден!"), QString());

        order.setDeletedAt(removedAt);
        order.setUpdatedAt(removedAt);
        EntityRepo::insert(order).waitForFinished();
        appEnv->syncModel.insert(order).waitForFinished();

        TableBooking booking = orderLogic.tableBooking().result();
        if (!booking.uuid().isEmpty()) {
            const QDateTime releasedAt = QDateTime::currentDateTimeUtc();
            booking.setUpdatedAt(releasedAt);
            booking.setDeletedAt(releasedAt);
            EntityRepo::insert(booking).waitForFinished();
            appEnv->syncModel.insert(booking).waitForFinished();

            QList<TableBookingToTable> links = logicService->tableBookingLogic(booking.uuid()).tableBookingsToTable().result();
            for (TableBookingToTable &link : links) {
                link.setUpdatedAt(releasedAt);
                link.setDeletedAt(releasedAt);
            }
            if (!links.isEmpty()) {
                EntityRepo::insert(links).waitForFinished();
                appEnv->syncModel.insert(links).waitForFinished();
            }
        }
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order")});
        appEnv->order.set(Order());
        return {};
    });
}

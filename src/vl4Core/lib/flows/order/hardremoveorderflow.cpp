#include "flows/order/hardremoveorderflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "repos/syncrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/transactionguard.h"

#include <QSqlQuery>

VL4_REGISTER_FLOW("hard_remove_order", HardRemoveOrderFlow)

namespace {

constexpr int kRemoveOrderRule = 5;

// Money taken for an order must keep its receipt: a paid receipt of any type (advances
// included, deleted or not) or a payment still on record stops the deletion.
QString paidMoneyRefusal(const QString &orderUuid)
{
    QSqlQuery query = AsyncSQLQuery::exec(
                          QStringLiteral("SELECT "
                                         "(SELECT COUNT(*) FROM receipt WHERE order_uuid = ? AND is_paid = 1), "
                                         "(SELECT COUNT(*) FROM receipt_payment p JOIN receipt r ON r.uuid = p.receipt_uuid "
                                         "WHERE r.order_uuid = ? AND p.deleted_at IS NULL)"),
                          QVariantList{orderUuid, orderUuid})
                          .result();
    if (!query.first())
        return {};
    if (query.value(0).toInt() > 0)
        return OrderFlowRun::text("Заказ частично оплачен");
    if (query.value(1).toInt() > 0)
        return OrderFlowRun::text("Оплата заказа начата, но не завершена");
    return {};
}

void deleteOrderRows(const QString &orderUuid)
{
    static const QString itemsOfOrder = QStringLiteral(
        "SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid WHERE r.order_uuid = ?");
    const QList<QString> statements{
        QStringLiteral("DELETE FROM receipt_item_recipe_change WHERE receipt_item_uuid IN (%1)").arg(itemsOfOrder),
        QStringLiteral("DELETE FROM receipt_item_tag WHERE receipt_item_uuid IN (%1)").arg(itemsOfOrder),
        QStringLiteral("DELETE FROM receipt_item WHERE receipt_uuid IN (SELECT uuid FROM receipt WHERE order_uuid = ?)"),
        QStringLiteral("DELETE FROM receipt WHERE order_uuid = ?"),
        QStringLiteral("DELETE FROM `order` WHERE uuid = ?"),
    };
    for (const QString &statement : statements)
        AsyncSQLQuery::exec(statement, QVariantList{orderUuid}).waitForFinished();
}

} // namespace

HardRemoveOrderFlow::HardRemoveOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("hard_remove_order_flow"))
    , m_orderUuid(args.value(QStringLiteral("order_uuid")).toString())
{
}

QFuture<QList<QJSValue>> HardRemoveOrderFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][HARDREMOVEORDER]"),
                                            QStringLiteral("hardremoveorderflow"),
                                            QStringLiteral("HardRemoveOrderFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        const QString refused = OrderFlowRun::text("Невозможно удалить заказ!");
        TransactionGuard transaction;
        OrderFlowRun::requireRule(businessAccessService, kRemoveOrderRule, m_orderUuid, refused);
        const Order order = logicService->orderLogic(m_orderUuid).order().result();
        if (order.uuid().isEmpty())
            throw TextException(OrderFlowRun::text("Заказ не найден!"), QString());
        if (const QString paid = paidMoneyRefusal(m_orderUuid); !paid.isEmpty())
            throw TextException(refused, paid);

        appEnv->order.set(Order());
        SyncRepo::deleteOrderWithContentSyncs(m_orderUuid).waitForFinished();
        deleteOrderRows(m_orderUuid);
        transaction.commit();

        appEnv->syncModel.recount();
        AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item"), QStringLiteral("order"),
                                           QStringLiteral("receipt_item_recipe_change"), QStringLiteral("receipt")});
        return {};
    });
}

#include "flows/order/changeparametersorderflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/recalculationrequest.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QSet>

VL4_REGISTER_FLOW("change_parameters_order_flow", ChangeParametersOrderFlow)

ChangeParametersOrderFlow::ChangeParametersOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("order_table_flow"))
    , m_orderUuid(args.value(QStringLiteral("order_uuid")).toString())
    , m_orderStatus(args.value(QStringLiteral("order_status")).toString())
    , m_clientUuid(args.value(QStringLiteral("client_uuid")).toString())
    , m_comment(args.value(QStringLiteral("comment")).toString())
    , m_tableUuid(args.value(QStringLiteral("table_uuid")).toString())
    , m_userId(args.value(QStringLiteral("user_id")).toInt())
    , m_unPinClient(args.value(QStringLiteral("un_pin_client")).toBool())
    , m_clearComment(args.value(QStringLiteral("clear_comment")).toBool())
{
}

QFuture<QList<QJSValue>> ChangeParametersOrderFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CHANGEPARAMETERSORDER]"),
                                            QStringLiteral("changeparametersorderflow"),
                                            QStringLiteral("ChangeParametersOrderFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        bool contentChanged = false;
        const Order order = changeWithin(&contentChanged);
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order")});
        if (contentChanged)
            AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt"), QStringLiteral("receipt_item"),
                                               QStringLiteral("receipt_item_recipe_change")});
        appEnv->order.set(order);
        return {};
    });
}

Order ChangeParametersOrderFlow::changeWithin(bool *contentChanged)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString orderUuid = m_orderUuid.isEmpty() ? appEnv->order.get().uuid() : m_orderUuid;
    const QString refused = OrderFlowRun::text("Не удалось изменить заказ");
    // Writing back a record that was never read would make an order out of nothing.
    Order order = OrderFlowRun::liveOrder(logicService, orderUuid, refused);

    order.setUpdatedAt(now);
    if (!m_orderStatus.isEmpty())
        order.setStatus(m_orderStatus);
    if (!m_tableUuid.isEmpty()) {
        // The list the waiter chose from may be older than the hub's deletion of the table: an order
        // never goes to a table the point no longer has.
        if (!logicService->tableLogic(m_tableUuid).liveTable().result().isValid())
            throw TextException(refused, OrderFlowRun::text("Стол удалён"));
        order.setTableUuid(m_tableUuid);
    }
    if (m_userId != 0)
        order.setCreatedBy(m_userId);
    if (!m_comment.isEmpty() || m_clearComment)
        order.setComment(m_comment);

    *contentChanged = false;
    if (!m_clientUuid.isEmpty()) {
        order.setClientUuid(m_clientUuid);
        const Client client = logicService->clientLogic(m_clientUuid).client().result();
        auto *math = qobject_cast<MathCoreService *>(mathCoreService);
        if (!client.uuid().isEmpty() && math) {
            const MathCoreService::ClientDiscountPercent discount = math->clientDiscountPercent(client);
            if (discount.found)
                *contentChanged = applyClientDiscount(order, discount.percent);
        }
    }
    if (m_unPinClient)
        order.setClientUuid(QString());

    EntityRepo::insert(order).waitForFinished();
    appEnv->syncModel.insert(order).waitForFinished();
    return order;
}

bool ChangeParametersOrderFlow::applyClientDiscount(Order &order, int percent)
{
    auto *math = qobject_cast<MathCoreService *>(mathCoreService);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    OrderLogic orderLogic = logicService->orderLogic(order.uuid());

    // A paid receipt is settled money: neither it nor its lines take the new discount.
    QList<Receipt> receipts;
    QSet<QString> unpaidReceipts;
    for (Receipt receipt : orderLogic.receipts(QList<QString>{QStringLiteral("full")}).result()) {
        if (receipt.is_paid())
            continue;
        receipt.setDiscountId(0);
        receipt.setDiscountBasePercent(percent);
        receipt.setUpdatedAt(now);
        unpaidReceipts.insert(receipt.uuid());
        receipts << receipt;
    }
    order.setDiscountId(0);
    EntityRepo::insert(receipts).waitForFinished();

    QList<ReceiptItem> items;
    QSet<QString> itemUuids;
    for (const ReceiptItem &item : orderLogic.items(QList<QString>{QStringLiteral("full")}).result()) {
        if (!unpaidReceipts.contains(item.receipt_uuid()))
            continue;
        items << item;
        itemUuids.insert(item.uuid());
    }
    QList<ReceiptItemRecipeChange> changes;
    for (const ReceiptItemRecipeChange &change : orderLogic.receiptItemRecipeChange().result())
        if (itemUuids.contains(change.receipt_item_uuid()))
            changes << change;

    RecalculationRequest request;
    request.content = OrderContent{order, receipts, items, changes};
    request.discount.calcType = QStringLiteral("percent");
    request.discount.percent = percent;
    request.discount.scope = 1;
    OrderContent result = math->recalculate(request);
    math->applyServiceFee(result.items, result.changes, result.receipts);

    EntityRepo::insert(result.items).waitForFinished();
    appEnv->syncModel.insert(result.items).waitForFinished();
    if (!result.changes.isEmpty()) {
        EntityRepo::insert(result.changes).waitForFinished();
        appEnv->syncModel.insert(result.changes).waitForFinished();
    }
    EntityRepo::insert(result.receipts).waitForFinished();
    appEnv->syncModel.insert(result.receipts).waitForFinished();
    order = result.order;
    return true;
}

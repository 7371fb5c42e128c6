#include "flows/order/changeorderclientflow.h"

#include "flows/discount/iclientpromotionflow.h"
#include "flows/discount/undodiscountreceiptflow.h"
#include "flows/flowfactory.h"
#include "flows/order/changeparametersorderflow.h"
#include "flows/order/orderflowrun.h"
#include "logic/clientlogic.h"
#include "logic/discountlogic.h"
#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("change_order_client", ChangeOrderClientFlow)

ChangeOrderClientFlow::ChangeOrderClientFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("change_order_client_flow"))
    , m_services(services)
    , m_orderUuid(args.value(QStringLiteral("order_uuid")).toString())
    , m_clientUuid(args.value(QStringLiteral("client_uuid")).toString())
    , m_unPinClient(args.value(QStringLiteral("un_pin_client")).toBool())
{
}

QFuture<QList<QJSValue>> ChangeOrderClientFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CHANGEORDERCLIENT]"),
                                            QStringLiteral("changeorderclientflow"),
                                            QStringLiteral("ChangeOrderClientFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = OrderFlowRun::text("Невозможно изменить заказ!");
        const QString selected = appEnv->order.get().uuid();
        OrderFlowRun::requireNamedOrderSelected(m_orderUuid, selected, cannot);
        const QString orderUuid = m_orderUuid.isEmpty() ? selected : m_orderUuid;
        const QString previousClient = OrderFlowRun::liveOrder(logicService, orderUuid, cannot).client_uuid();
        // Every step names the order, so that each one reads it as the steps before it left it.
        const QJsonObject named{{QStringLiteral("order_uuid"), orderUuid}};

        if (hasOwnReceiptDiscount(previousClient)) {
            QJsonObject args = named;
            args.insert(QStringLiteral("is_change_client"), true);
            UndoDiscountReceiptFlow(appEnv, m_services, args).takeOffWithin();
        }

        QJsonObject parameters = named;
        if (m_unPinClient)
            parameters.insert(QStringLiteral("un_pin_client"), true);
        else
            parameters.insert(QStringLiteral("client_uuid"), m_clientUuid);
        bool contentChanged = false;
        Order order = ChangeParametersOrderFlow(appEnv, m_services, parameters).changeWithin(&contentChanged);

        if (!previousClient.isEmpty()) {
            QJsonObject args = named;
            args.insert(QStringLiteral("previous_client_uuid"), previousClient);
            order = ExcludeClientPromotionFlow(appEnv, m_services, args).processWithin(order);
        }
        if (!m_unPinClient && !m_clientUuid.isEmpty())
            order = ApplyClientPromotionFlow(appEnv, m_services, named).processWithin(order);
        transaction.commit();

        // Published once committed, so that a refused change never shows as the current order.
        if (appEnv->order.get().uuid() == order.uuid())
            appEnv->order.set(order);
        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order"), QStringLiteral("receipt"),
                                           QStringLiteral("receipt_item"),
                                           QStringLiteral("receipt_item_recipe_change")});
        return {};
    });
}

bool ChangeOrderClientFlow::hasOwnReceiptDiscount(const QString &clientUuid) const
{
    if (clientUuid.isEmpty())
        return false;
    const Client client = logicService->clientLogic(clientUuid).client().result();
    if (client.uuid().isEmpty() || client.discount_id() == 0)
        return false;
    return logicService->discountLogic(client.discount_id()).discount().result().type
        == QLatin1String("client_simple");
}

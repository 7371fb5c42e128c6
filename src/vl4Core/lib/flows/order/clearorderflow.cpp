#include "flows/order/clearorderflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("clear_order", ClearOrderFlow)

namespace {

constexpr int kEditOrderRule = 6;
const QList<QString> kSaleReceiptTypes{QStringLiteral("full"), QStringLiteral("advance"),
                                       QStringLiteral("pre_payment")};

} // namespace

ClearOrderFlow::ClearOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("clear_order_flow"))
    , m_orderUuid(args.value(QStringLiteral("uuid")).toString())
    , m_reasonUuid(args.value(QStringLiteral("reason_uuid")).toString())
{
}

QFuture<QList<QJSValue>> ClearOrderFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CLEARORDER]"), QStringLiteral("clearorderflow"),
                                            QStringLiteral("ClearOrderFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this]() -> QList<QJSValue> {
        const QString refused = OrderFlowRun::text("Невозможно очистить заказ");
        TransactionGuard transaction;
        // The order being cleared is judged, not whichever order the terminal has selected: from
        // the order list nothing is selected, and a paid order would pass.
        OrderFlowRun::requireRule(businessAccessService, kEditOrderRule, m_orderUuid, refused);
        OrderFlowRun::liveOrder(logicService, m_orderUuid, refused);

        const QDateTime kegTime = QDateTime::currentDateTimeUtc();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        OrderLogic orderLogic = logicService->orderLogic(m_orderUuid);
        QList<Receipt> receipts = orderLogic.receipts(kSaleReceiptTypes).result();
        // Paid money stays on its receipt: an advance is paid, and its receipt is no line to clear.
        for (const Receipt &receipt : receipts)
            if (receipt.is_paid())
                throw TextException(refused, OrderFlowRun::text("Заказ частично оплачен"));
        QList<ReceiptItem> items = orderLogic.items(kSaleReceiptTypes).result();
        QList<Keg> kegs = orderLogic.kegs().result();
        QList<KegAction> kegActions = orderLogic.kegActions().result();

        for (Receipt &receipt : receipts) {
            receipt.setDiscountAmount(0);
            receipt.setUpdatedAt(now);
            receipt.setDeletedAt(now);
        }
        for (ReceiptItem &item : items) {
            item.setUpdatedAt(now);
            item.setDeletedAt(now);
            item.setWarehouseWriteoffReasonUuid(m_reasonUuid);
            if (item.in_work())
                item.setInWork(false);
            if (!item.discount_parent_receipt_item_uuid().isEmpty())
                item.setDiscountParentReceiptItemUuid(QString());
        }
        for (KegAction &action : kegActions) {
            for (Keg &keg : kegs) {
                if (keg.uuid() == action.keg_uuid()) {
                    keg.setUsedQuantity(keg.used_quantity() - action.quantity());
                    keg.setUpdatedAt(kegTime);
                    break;
                }
            }
            action.setUpdatedAt(kegTime);
            action.setDeletedAt(kegTime);
        }

        if (!kegActions.isEmpty()) {
            EntityRepo::insert(kegs).waitForFinished();
            appEnv->syncModel.insert(kegs).waitForFinished();
            EntityRepo::insert(kegActions).waitForFinished();
            appEnv->syncModel.insert(kegActions).waitForFinished();
        }
        EntityRepo::insert(items).waitForFinished();
        appEnv->syncModel.insert(items).waitForFinished();
        EntityRepo::insert(receipts).waitForFinished();
        appEnv->syncModel.insert(receipts).waitForFinished();
        transaction.commit();

        AppEnv::postTablesChanged(appEnv, {QStringLiteral("keg"), QStringLiteral("keg_action"),
                                           QStringLiteral("receipt_item"), QStringLiteral("receipt")});
        return {};
    });
}

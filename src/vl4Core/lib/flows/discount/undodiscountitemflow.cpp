#include "flows/discount/undodiscountitemflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/linemoney.h"
#include "logic/logicservice.h"
#include "logic/receiptitemlogic.h"
#include "logic/moneymath.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("undo_discount_item", UndoDiscountItemFlow)

UndoDiscountItemFlow::UndoDiscountItemFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IDiscountFlow(env, services, args, QStringLiteral("undo_discount_item_flow"))
    , m_uuids(args.value(QStringLiteral("uuids_array")).toArray())
{
}

QFuture<QList<QJSValue>> UndoDiscountItemFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][UNDODISCOUNTITEM]"), QStringLiteral("undodiscountitemflow"),
                              QStringLiteral("UndoDiscountItemFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        requireEditableOrder(text("Невозможно изменить заказ"));
        if (m_uuids.isEmpty())
            throw TextException(text("Не найдены позиции"), QString());
        const QString cannot = text("Невозможно отменить скидку");
        const QStringList uuids = uuidTexts(m_uuids);
        OrderFlowRun::requireRule(businessAccessService, 13, QVariant(uuids.first()), cannot);

        QList<ReceiptItem> items = chosenItems(uuids, cannot);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QList<ReceiptItemRecipeChange> changes;
        for (ReceiptItem &item : items) {
            if (item.is_recipe_change()) {
                for (ReceiptItemRecipeChange change :
                     logicService->receiptItemLogic(item.uuid()).receiptItemRecipeChanges().result()) {
                    if (!change.is_removed()) {
                        const int taken = change.discount_amount();
                        change.setDiscountAmount(0);
                        change.setTotal(change.total() + taken);
                        change.setPrice(LineMoney::unitPrice(change.total() - change.service_fee_amount(),
                                                             change.quantity()));
                        change.setUpdatedAt(now);
                    }
                    changes.append(change);
                }
            }
            qint64 amount = MoneyMath::mulRound(item.menu_price() + item.recipe_price(), item.quantity())
                            - item.discount_receipt();
            for (const ReceiptItemRecipeChange &change : std::as_const(changes))
                if (change.receipt_item_uuid() == item.uuid())
                    amount += change.total() + change.discount_receipt_amount() - change.service_fee_amount();
            const int total = int(std::clamp<qint64>(amount, 0, MoneyMath::kMaxAmount));
            item.setDiscountAmount(0);
            item.setDiscountId(0);
            item.setDiscountUuid(QString());
            item.setDiscountBasePercent(0);
            item.setDiscountBaseSum(0);
            item.setUpdatedAt(now);
            item.setPrice(LineMoney::unitPrice(total, item.quantity()));
            item.setTotal(total);
            item.setServiceFeeAmount(0);
        }
        finishItemChange(transaction, items, changes);
        return {};
    });
}

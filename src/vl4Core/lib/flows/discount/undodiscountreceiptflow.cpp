#include "flows/discount/undodiscountreceiptflow.h"

#include "flows/flowfactory.h"
#include "logic/clientlogic.h"
#include "logic/discountlogic.h"
#include "logic/linemoney.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "logic/receiptitemlogic.h"
#include "services/useraccess/businessaccessservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("undo_discount_receipt", UndoDiscountReceiptFlow)

UndoDiscountReceiptFlow::UndoDiscountReceiptFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IDiscountFlow(env, services, args, QStringLiteral("undo_discount_receipt_flow"))
    , m_isChangeClient(args.value(QStringLiteral("is_change_client")).toBool())
{
}

QFuture<QList<QJSValue>> UndoDiscountReceiptFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][UNDODISCOUNTRECEIPT]"), QStringLiteral("undodiscountreceiptflow"),
                              QStringLiteral("UndoDiscountReceiptFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        std::optional<OrderContent> content = clearedContent();
        if (!content) {
            transaction.commit();
            return {};
        }
        saveAndAnnounce(transaction, *content);
        return {};
    });
}

Order UndoDiscountReceiptFlow::takeOffWithin()
{
    std::optional<OrderContent> content = clearedContent();
    if (!content)
        return currentOrder();
    saveContent(*content);
    return content->order;
}

std::optional<OrderContent> UndoDiscountReceiptFlow::clearedContent()
{
    requireEditableOrder(text("Невозможно изменить заказ"));
    auto *rules = qobject_cast<BusinessAccessService *>(businessAccessService);
    const BusinessRuleResult verdict = rules->check(12, QVariant(QString()));
    if (!verdict.allowed) {
        const Client client = logicService->clientLogic(currentOrder().client_uuid()).client().result();
        if (!client.uuid().isEmpty()) {
            const Discount own = logicService->discountLogic(client.discount_id()).discount().result();
            if (own.type == QLatin1String("client_simple")) {
                // The client's own discount leaves with the client: nothing to take off here.
                if (m_isChangeClient)
                    return std::nullopt;
                throw TextException(text("Невозможно отменить скидку клиента"), verdict.message);
            }
        }
        throw TextException(text("Невозможно отменить скидку"), verdict.message);
    }

    OrderLogic orderLogic = logicService->orderLogic(currentOrder().uuid());
    OrderContent content;
    content.receipts = orderLogic.receipts(QStringLiteral("full")).result();
    content.items = orderLogic.items(QStringLiteral("full")).result();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (ReceiptItem &item : content.items) {
        if (item.deleted_at().isValid())
            continue;
        if (item.is_recipe_change())
            content.changes += logicService->receiptItemLogic(item.uuid()).receiptItemRecipeChanges().result();
        LineMoney::clearReceiptDiscount(item, content.changes, now);
    }
    for (Receipt &receipt : content.receipts) {
        receipt.setDiscountAmount(0);
        receipt.setDiscountId(0);
        receipt.setDiscountBasePercent(0);
        receipt.setDiscountBaseSum(0);
        receipt.setUpdatedAt(now);
    }
    content.order = currentOrder();
    content.order.setDiscountId(0);
    content.order.setDiscountBasePercent(0);
    content.order.setDiscountBaseSum(0);
    return content;
}

#include "flows/discount/readydiscountitemflow.h"

#include "flows/flowfactory.h"
#include "logic/mathcoreservice.h"
#include "logic/menuapplicability.h"
#include "models/discountmodel.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("change_discount_receipt_item", ReadyDiscountItemFlow)

ReadyDiscountItemFlow::ReadyDiscountItemFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IDiscountFlow(env, services, args, QStringLiteral("ready_discount_item_flow"))
    , m_id(args.value(QStringLiteral("id")).toInt())
    , m_uuids(args.value(QStringLiteral("uuids_array")).toArray())
{
}

QFuture<QList<QJSValue>> ReadyDiscountItemFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][READYDISCOUNTITEM]"), QStringLiteral("readydiscountitemflow"),
                              QStringLiteral("ReadyDiscountItemFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        requireSelectedOrder(text("Невозможно применить скидку!"));
        if (m_uuids.isEmpty())
            throw TextException(text("Не найдены позиции"), QString());
        const QString cannot = text("Невозможно применить скидку!");
        const Discount discount = discountList->discountById(m_id);
        requireScheduleAllows(discount, cannot);

        const QList<ReceiptItem> items = chosenItems(uuidTexts(m_uuids), cannot);
        const QSet<QString> covered = math()->discountPositionKeys(discount.id, MathCoreService::discountSlot(), items);
        for (const ReceiptItem &item : items)
            if (!covered.contains(MenuApplicability::positionKey(item)))
                throw TextException(text("Скидка не применяется к этой позиции"), QString());

        RecalculationRequest request;
        request.content.items = items;
        request.content.changes = recipeChangesOf(items);
        request.discount.calcType = discount.calc_type;
        request.discount.percent = discount.percent;
        request.discount.sum = discount.sum;
        request.discount.scope = 0;
        OrderContent discounted = math()->recalculate(request);
        for (ReceiptItem &item : discounted.items) {
            item.setDiscountId(discount.id);
            item.setDiscountUuid(discount.uuid);
            item.setUpdatedAt(QDateTime::currentDateTimeUtc());
        }
        finishItemChange(transaction, discounted.items, discounted.changes);
        return {};
    });
}

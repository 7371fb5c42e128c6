#include "flows/discount/discountreceiptflow.h"

#include "flows/flowfactory.h"
#include "logic/mathcoreservice.h"
#include "models/discountmodel.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <algorithm>

VL4_REGISTER_FLOW("change_discount_receipt", DiscountReceiptFlow)

DiscountReceiptFlow::DiscountReceiptFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IDiscountFlow(env, services, args, QStringLiteral("discount_receipt_flow"))
    , m_id(args.value(QStringLiteral("id")).toInt())
{
}

QFuture<QList<QJSValue>> DiscountReceiptFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][READYDISCOUNTRECEIPT]"), QStringLiteral("discountreceiptflow"),
                              QStringLiteral("DiscountReceiptFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        requireSelectedOrder(text("Невозможно применить скидку!"));
        const Discount discount = discountList->discountById(m_id);
        requireScheduleAllows(discount, text("Невозможно применить скидку!"));

        const SaleLists lists = loadSaleLists();
        const Order order = currentOrder();
        // The lines the discount covers are asked once, for the refusal and for the spread.
        std::optional<QSet<QString>> covered;
        const auto live = [](const ReceiptItem &item) { return item.deleted_at().isNull(); };
        if (std::any_of(lists.items.cbegin(), lists.items.cend(), live)) {
            covered = math()->coveredItems(m_id, order.client_uuid(), lists.items);
            if (covered->isEmpty())
                throw TextException(text("Скидка не применяется ни к одной позиции чека"), QString());
        }

        DiscountSpec spec;
        spec.calcType = discount.calc_type;
        spec.percent = discount.percent;
        spec.sum = discount.sum;
        spec.scope = 1;
        spec.discountId = m_id;
        OrderContent content = spread(order, lists, spec, covered);
        for (Receipt &receipt : content.receipts)
            if (!receipt.is_paid())
                receipt.setDiscountId(m_id);
        content.order.setDiscountId(m_id);
        saveAndAnnounce(transaction, content);
        return {};
    });
}

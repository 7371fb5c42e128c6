#include "flows/discount/freediscountreceiptflow.h"

#include "flows/flowfactory.h"
#include "logic/mathcoreservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <cmath>
#include <limits>

VL4_REGISTER_FLOW("change_free_discount_receipt", FreeDiscountReceiptFlow)

namespace {

// Truncated toward zero; a value no int can hold counts as no value.
int truncatedInt(double value)
{
    const double whole = std::trunc(value);
    if (!std::isfinite(whole) || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return 0;
    return int(whole);
}

} // namespace

FreeDiscountReceiptFlow::FreeDiscountReceiptFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IDiscountFlow(env, services, args, QStringLiteral("free_discount_receipt_flow"))
    , m_type(args.value(QStringLiteral("type")).toString())
    , m_value(args.value(QStringLiteral("value")).toDouble())
{
}

DiscountSpec FreeDiscountReceiptFlow::requestedDiscount(const QString &type, double value)
{
    DiscountSpec spec;
    spec.scope = 1;
    spec.calcType = type;
    if (type == QLatin1String("percent"))
        spec.percent = truncatedInt(value * 100.0);
    else
        spec.sum = truncatedInt(value);
    return spec;
}

QFuture<QList<QJSValue>> FreeDiscountReceiptFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][FREEDISCOUNTRECEIPT]"), QStringLiteral("freediscountreceiptflow"),
                              QStringLiteral("FreeDiscountReceiptFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        requireSelectedOrder(text("Невозможно применить скидку!"));
        const Order order = currentOrder();
        const SaleLists lists = loadSaleLists();
        if (math()->discountCoversNoItem(0, order.client_uuid(), lists.items))
            throw TextException(text("Скидка не применяется ни к одной позиции чека"), QString());

        OrderContent content = spread(order, lists, requestedDiscount(m_type, m_value));
        for (Receipt &receipt : content.receipts)
            if (!receipt.is_paid())
                receipt.setDiscountId(0);
        content.order.setDiscountId(0);
        saveAndAnnounce(transaction, content);
        return {};
    });
}

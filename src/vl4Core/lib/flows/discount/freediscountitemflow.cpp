#include "flows/discount/freediscountitemflow.h"

#include "flows/flowfactory.h"
#include "logic/mathcoreservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <cmath>
#include <limits>

VL4_REGISTER_FLOW("change_free_discount_receipt_item", FreeDiscountItemFlow)

FreeDiscountItemFlow::FreeDiscountItemFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IDiscountFlow(env, services, args, QStringLiteral("free_discount_item_flow"))
    , m_type(args.value(QStringLiteral("type")).toString())
    , m_value(wholeValue(args.value(QStringLiteral("value"))))
    , m_uuids(args.value(QStringLiteral("uuids_array")).toArray())
{
}

int FreeDiscountItemFlow::wholeValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

DiscountSpec FreeDiscountItemFlow::requestedDiscount(const QString &type, int value)
{
    DiscountSpec spec;
    spec.scope = 0;
    spec.calcType = type;
    if (type == QLatin1String("percent"))
        spec.percent = int(std::clamp<qint64>(qint64(value) * 100, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
    else
        spec.sum = value;
    return spec;
}

QFuture<QList<QJSValue>> FreeDiscountItemFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][FREEDISCOUNTITEM]"), QStringLiteral("freediscountitemflow"),
                              QStringLiteral("FreeDiscountItemFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        requireSelectedOrder(text("Невозможно применить скидку!"));
        if (m_uuids.isEmpty())
            throw TextException(text("Не найдены позиции"), QString());

        RecalculationRequest request;
        request.content.items = chosenItems(uuidTexts(m_uuids), text("Невозможно применить скидку!"));
        request.content.changes = recipeChangesOf(request.content.items);
        request.discount = requestedDiscount(m_type, m_value);
        OrderContent discounted = math()->recalculate(request);
        for (ReceiptItem &item : discounted.items) {
            item.setDiscountId(0);
            item.setDiscountUuid(QString());
            item.setUpdatedAt(QDateTime::currentDateTimeUtc());
        }
        finishItemChange(transaction, discounted.items, discounted.changes);
        return {};
    });
}

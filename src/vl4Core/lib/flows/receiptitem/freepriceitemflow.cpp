#include "flows/receiptitem/freepriceitemflow.h"

#include "flows/flowfactory.h"
#include "logic/logicquery.h"
#include "logic/moneymath.h"
#include "models/entity/menu.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QJsonArray>

VL4_REGISTER_FLOW("change_free_price_item", FreePriceItemFlow)

FreePriceItemFlow::FreePriceItemFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("free_price_item_flow"))
    , m_uuid(args.value(QStringLiteral("uuid")).toString())
{
    const QJsonValue value = args.value(QStringLiteral("value"));
    if (value.isDouble())
        m_value = value.toDouble();
    for (const QJsonValue &uuid : args.value(QStringLiteral("uuids_array")).toArray())
        m_uuids.append(uuid.toString());
    if (m_uuid.isEmpty() && !m_uuids.isEmpty())
        m_uuid = m_uuids.first();
}

QString FreePriceItemFlow::amountRefusalMessage() const
{
    return text("Невозможно применить цену");
}

QString FreePriceItemFlow::amountRefusalDescription() const
{
    return text("Неверная цена");
}

QFuture<QList<QJSValue>> FreePriceItemFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][FREEPRICEITEM]"), QStringLiteral("freepriceitemflow"),
                              QStringLiteral("FreePriceItemFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = text("Невозможно применить цену");
        // A price is a change of the order like any other: the same rule guards it.
        requireEditableOrder(text("Невозможно изменить заказ!"));
        // The price comes as a JSON double: one that is not a kopeck amount is refused, never cast.
        const std::optional<int> bounded = MoneyMath::boundedAmount(m_value);
        if (!bounded)
            throw TextException(cannot, text("Неверная цена"));
        const int value = *bounded;

        const ReceiptItem reference = ownItem(m_uuid, cannot);
        const Menu menu =
            LogicQuery::first<Menu>(QStringLiteral("SELECT * FROM menu WHERE id = ?"), {reference.menu_id()}).result();
        if (!menu.uuid().isEmpty() && menu.is_free_price() && value == 0)
            throw TextException(cannot, text("Свободная цена не может быть нулевой"));

        QList<ReceiptItem> priced;
        for (ReceiptItem item : ownItems(m_uuids, cannot)) {
            if (value < item.min_price())
                throw TextException(cannot, text("Цена ниже минимальной цены маркированного товара"));
            // A line past the kopeck range, or a priced line that would cost nothing, is refused.
            const qint64 unitPrice = qint64(value) + item.recipe_price();
            const std::optional<int> total = MoneyMath::lineAmount(std::max<qint64>(unitPrice, 0), item.quantity());
            if (!total || (unitPrice > 0 && *total == 0))
                throw TextException(cannot, text("Неверная цена"));
            item.setUpdatedAt(QDateTime::currentDateTimeUtc());
            item.setMenuPrice(value);
            item.setPrice(int(*total / item.quantity()));
            item.setTotal(*total);
            item.setServiceFeeAmount(0);
            priced.append(item);
        }

        const OrderContent content = recalculate(priced, {}, reference.menu_id(), reference.recipe_id());
        saveReceiptItems(content.items);
        saveReceipts(content.receipts);
        const bool orderWritten = saveOrder(content.order, false);
        if (!content.changes.isEmpty())
            saveRecipeChanges(content.changes);
        transaction.commit();

        // Published once committed, so that a rolled back change never shows as the current order.
        if (orderWritten)
            appEnv->order.set(content.order);
        AppEnv::postTablesChanged(appEnv, {QStringLiteral("order"), QStringLiteral("receipt"), QStringLiteral("receipt_item"),
                                           QStringLiteral("receipt_item_recipe_change")});
        return {};
    });
}

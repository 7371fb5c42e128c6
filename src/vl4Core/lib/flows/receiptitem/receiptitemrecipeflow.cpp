#include "flows/receiptitem/receiptitemrecipeflow.h"

#include "flows/flowfactory.h"
#include "logic/lineprice.h"
#include "logic/linemoney.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/moneymath.h"
#include "logic/nomenclaturelogic.h"
#include "logic/receiptitemlogic.h"
#include "logic/recipechangetologic.h"
#include "logic/recipelogic.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QJsonArray>
#include <QtMath>

VL4_REGISTER_FLOW("change_receipt_item_recipe", ReceiptItemRecipeFlow)

ReceiptItemRecipeFlow::ReceiptItemRecipeFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("receipt_item_recipe_flow"))
    , m_uuid(args.value(QStringLiteral("receipt_item_uuid")).toString())
    , m_modItems(args.value(QStringLiteral("mod_items")).toObject())
{
}

QFuture<QList<QJSValue>> ReceiptItemRecipeFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][RECEIPTITEMRECIPE]"), QStringLiteral("receiptitemrecipeflow"),
                              QStringLiteral("ReceiptItemRecipeFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = text("Невозможно изменить заказ");
        requireEditableOrder(text("Невозможно изменить заказ!"));
        // An unknown item would be written back as a line without a uuid.
        ReceiptItem item = ownItem(m_uuid, cannot);
        MathCoreService *money = math();
        const QList<ReceiptItemRecipeChange> stored =
            logicService->receiptItemLogic(item.uuid()).receiptItemRecipeChanges().result();

        QList<ReceiptItemRecipeChange> kept;
        qint64 sum = 0;
        bool changed = false;
        for (const QJsonValue &value : m_modItems.value(QStringLiteral("modItems")).toArray()) {
            const QJsonObject entry = value.toObject();
            const double qty = entry.value(QStringLiteral("qty")).toDouble();
            const int recipeChangeToId = entry.value(QStringLiteral("recipeChangeToId")).toInt();
            const double price = entry.value(QStringLiteral("price")).toDouble();
            const double stepQuantity = entry.value(QStringLiteral("stepQuantity")).toDouble();
            const bool isRemoved = entry.value(QStringLiteral("isRemoved")).toBool();
            // Modifier amounts come from the caller; a negative quantity stays allowed, since taking
            // away an option that is free to remove is written that way.
            if (!qIsFinite(qty) || !qIsFinite(stepQuantity))
                throw TextException(cannot, text("Неверное количество"));
            if (!MoneyMath::boundedAmount(price))
                throw TextException(cannot, text("Неверная цена"));

            const QDateTime now = QDateTime::currentDateTimeUtc();
            if (isRemoved) {
                const QString recipeUuid =
                    logicService->recipeLogic(entry.value(QStringLiteral("remove_nomenclature_recipe_id")).toInt())
                        .recipe()
                        .result()
                        .uuid;
                const QString nomenclatureUuid =
                    logicService->nomenclatureLogic(entry.value(QStringLiteral("remove_nomenclature_id")).toInt())
                        .nomenclature()
                        .result()
                        .uuid;
                // An ingredient the catalogue does not know cannot be left out, and must not be taken
                // for an option record, whose ingredient uuids are empty.
                if (recipeUuid.isEmpty() && nomenclatureUuid.isEmpty())
                    continue;
                const ReceiptItemRecipeChange match = findRemovedRecord(stored, recipeUuid, nomenclatureUuid);
                if (!match.uuid().isEmpty()) {
                    kept.append(match);
                    continue;
                }
                ReceiptItemRecipeChange record = newRecord(item.uuid(), stepQuantity, now);
                record.setIsRemoved(true);
                record.setPrice(0);
                record.setTotal(0);
                record.setQuantity(0);
                record.setRecipeChangeToId(0);
                record.setBasePrice(0);
                record.setRemovedNomenclatureRecipeUuid(recipeUuid);
                record.setRemovedNomenclatureUuid(nomenclatureUuid);
                kept.append(record);
                changed = true;
                continue;
            }

            const int optionId = logicService->recipeChangeToLogic(recipeChangeToId).recipeChangeTo().result().id;
            const RecipeChangeKind kind = money->recipeChangeKind(recipeChangeToId);
            const ReceiptItemRecipeChange match = findOptionRecord(stored, optionId);
            if (match.uuid().isEmpty()) {
                const LineMoney::LineAmounts line = boundedLine(kind, price, qty, item.quantity());
                ReceiptItemRecipeChange record = newRecord(item.uuid(), stepQuantity, now);
                record.setRecipeChangeToId(optionId);
                record.setBasePrice(int(price));
                record.setQuantity(qty);
                record.setPrice(line.unitPrice);
                record.setTotal(line.total);
                record.setServiceFeeAmount(0);
                kept.append(record);
                sum += record.total();
                changed = true;
            } else if (match.quantity() != qty) {
                const LineMoney::LineAmounts line = boundedLine(kind, price, qty, item.quantity());
                ReceiptItemRecipeChange record = match;
                record.setRecipeChangeToId(optionId);
                record.setStepQuantity(stepQuantity);
                record.setUpdatedAt(now);
                record.setQuantity(qty);
                record.setPrice(line.unitPrice);
                record.setTotal(line.total);
                record.setServiceFeeAmount(0);
                // The discounts of the old amount are spread again over the new one; left on the
                // record they would count as part of its price and inflate the line's base.
                record.setDiscountAmount(0);
                record.setDiscountReceiptAmount(0);
                kept.append(record);
                sum += record.total();
                changed = true;
            } else {
                kept.append(match);
                sum += boundedLine(kind, match.base_price(), match.quantity(), item.quantity()).total;
            }
        }

        const QList<ReceiptItemRecipeChange> dropped = droppedRecords(stored, kept);
        if (!dropped.isEmpty())
            changed = true;
        if (!changed) {
            transaction.rollback();
            return {};
        }

        if (!kept.isEmpty())
            item.setIsRecipeChange(true);
        if (qint64(item.total()) + sum > MoneyMath::kMaxAmount || qint64(item.total()) + sum < 0)
            throw TextException(cannot, text("Неверная цена"));
        const auto [unitPrice, total] = LinePrice::fromItem(item).withTotalChange(int(sum));
        item.setTotal(total);
        item.setServiceFeeAmount(0);
        item.setPrice(unitPrice);
        item.setInWork(false);
        item.setUpdatedAt(QDateTime::currentDateTimeUtc());

        const OrderContent content = recalculate({item}, kept + dropped, item.menu_id(), item.recipe_id());
        saveRecipeChanges(content.changes);
        saveReceiptItems(content.items);
        saveReceipts(content.receipts);
        const bool orderWritten = saveOrder(content.order, false);
        transaction.commit();

        // Published once committed, so that a rolled back change never shows as the current order.
        if (orderWritten)
            appEnv->order.set(content.order);
        AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item_recipe_change"), QStringLiteral("receipt_item"),
                                           QStringLiteral("receipt"), QStringLiteral("order")});
        return {};
    });
}

LineMoney::LineAmounts ReceiptItemRecipeFlow::boundedLine(const RecipeChangeKind &kind, double price, double quantity,
                                                          double itemQuantity)
{
    const std::optional<LineMoney::LineAmounts> line = LineMoney::boundedLineTotal(kind, price, quantity, itemQuantity);
    if (!line)
        throw TextException(text("Невозможно изменить заказ"), text("Неверная цена"));
    return *line;
}

ReceiptItemRecipeChange ReceiptItemRecipeFlow::newRecord(const QString &itemUuid, double stepQuantity,
                                                         const QDateTime &now)
{
    ReceiptItemRecipeChange record;
    record.setUuid(newUuid());
    record.setCreatedAt(now);
    record.setUpdatedAt(now);
    record.setDiscountAmount(0);
    record.setDiscountReceiptAmount(0);
    record.setReceiptItemUuid(itemUuid);
    record.setStepQuantity(stepQuantity);
    return record;
}

// Left-out ingredients and added options are told apart by is_removed, so that neither kind is
// taken for the other.
ReceiptItemRecipeChange ReceiptItemRecipeFlow::findRemovedRecord(const QList<ReceiptItemRecipeChange> &records,
                                                                 const QString &recipeUuid,
                                                                 const QString &nomenclatureUuid)
{
    for (const ReceiptItemRecipeChange &record : records)
        if (record.is_removed() && record.removed_nomenclature_recipe_uuid() == recipeUuid
            && record.removed_nomenclature_uuid() == nomenclatureUuid)
            return record;
    return {};
}

ReceiptItemRecipeChange ReceiptItemRecipeFlow::findOptionRecord(const QList<ReceiptItemRecipeChange> &records,
                                                                int recipeChangeToId)
{
    for (const ReceiptItemRecipeChange &record : records)
        if (!record.is_removed() && record.recipe_change_to_id() == recipeChangeToId)
            return record;
    return {};
}

QList<ReceiptItemRecipeChange> ReceiptItemRecipeFlow::droppedRecords(const QList<ReceiptItemRecipeChange> &stored,
                                                                     const QList<ReceiptItemRecipeChange> &kept)
{
    QList<ReceiptItemRecipeChange> dropped;
    for (ReceiptItemRecipeChange record : stored) {
        const bool wanted = record.is_removed()
            ? !findRemovedRecord(kept, record.removed_nomenclature_recipe_uuid(), record.removed_nomenclature_uuid())
                   .uuid()
                   .isEmpty()
            : !findOptionRecord(kept, record.recipe_change_to_id()).uuid().isEmpty();
        if (wanted)
            continue;
        record.setUpdatedAt(QDateTime::currentDateTimeUtc());
        record.setDeletedAt(QDateTime::currentDateTimeUtc());
        dropped.append(record);
    }
    return dropped;
}

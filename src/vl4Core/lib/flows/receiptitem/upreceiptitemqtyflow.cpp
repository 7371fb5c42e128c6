#include "flows/receiptitem/upreceiptitemqtyflow.h"

#include "flows/flowfactory.h"
#include "logic/logicquery.h"
#include "logic/logicservice.h"
#include "logic/mathcoreservice.h"
#include "logic/moneymath.h"
#include "logic/receiptitemlogic.h"
#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"
#include "models/entity/receiptitemtag.h"
#include "models/syncmodel.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

#include <QJsonArray>
#include <QtMath>

VL4_REGISTER_FLOW("up_receipt_item_qty", UpReceiptItemQtyFlow)

UpReceiptItemQtyFlow::UpReceiptItemQtyFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IChangeReceiptItem(env, services, args, QStringLiteral("up_receipt_item_qty_flow"))
{
    const QJsonValue qty = args.value(QStringLiteral("qty"));
    if (qty.isDouble())
        m_wanted = qty.toDouble();
    for (const QJsonValue &uuid : args.value(QStringLiteral("uuids_array")).toArray())
        m_uuids.append(uuid.toString());
}

QFuture<QList<QJSValue>> UpReceiptItemQtyFlow::run()
{
    static const LogSite site{QStringLiteral("[FLOW][UPRECEIPTITEMQTY]"), QStringLiteral("upreceiptitemqtyflow"),
                              QStringLiteral("UpReceiptItemQtyFlow::run::<lambda_1>::operator ()")};
    return start(site, [this]() -> QList<QJSValue> {
        TransactionGuard transaction;
        const QString cannot = text("Невозможно изменить заказ");
        requireEditableOrder(cannot);
        if (m_uuids.isEmpty())
            throw TextException(text("Нет позиций для увеличения"), QString());
        const ReceiptItem templateItem = ownItem(m_uuids.first(), cannot);
        // A count from the caller that is undefined or far beyond a group would flood the order.
        const double wanted = std::trunc(m_wanted);
        if (!qIsFinite(wanted) || wanted < 0 || wanted - m_uuids.size() > maxNewItems)
            throw TextException(cannot, text("Неверное количество"));

        const Menu menu =
            LogicQuery::first<Menu>(QStringLiteral("SELECT * FROM menu WHERE id = ?"), {templateItem.menu_id()}).result();
        if (menu.is_bulk())
            throw TextException(cannot, text("Ошибка логики приложения"));
        const Nomenclature nomenclature =
            LogicQuery::first<Nomenclature>(QStringLiteral("SELECT n.* FROM nomenclature n INNER JOIN menu m"
                                                           " ON m.nomenclature_id = n.id WHERE m.id = ?"),
                                            {menu.id()})
                .result();
        const int userId = appEnv->user.get().id;
        const int recipePrice =
            math()->itemPrices(menu, nomenclature.type, templateItem.recipe_id(), 1.0, 0, false).recipe_price;
        const int menuPrice = templateItem.menu_price();
        const int n = int(wanted) - int(m_uuids.size());

        ReceiptItemLogic templateLogic = logicService->receiptItemLogic(templateItem.uuid());
        const QList<ReceiptItemRecipeChange> modifiers = templateLogic.receiptItemRecipeChanges().result();
        qint64 modifierSum = 0;
        for (const ReceiptItemRecipeChange &modifier : modifiers)
            modifierSum += qint64(modifier.total()) - modifier.service_fee_amount();
        const qint64 unitTotal = modifierSum + menuPrice + recipePrice;
        if (unitTotal < 0 || unitTotal > MoneyMath::kMaxAmount)
            throw TextException(cannot, text("Неверное количество"));
        const QList<ReceiptItemTag> tags = templateLogic.tags(true).result();

        QList<ReceiptItem> newItems;
        QList<ReceiptItemRecipeChange> newModifiers;
        QList<ReceiptItemTag> newTags;
        for (int k = 0; k < n; ++k) {
            const QString uuid = newUuid();
            const QDateTime now = QDateTime::currentDateTimeUtc();
            for (const ReceiptItemRecipeChange &modifier : modifiers) {
                ReceiptItemRecipeChange copy;
                copy.setUuid(newUuid());
                copy.setReceiptItemUuid(uuid);
                copy.setBasePrice(modifier.base_price());
                copy.setPrice(modifier.price());
                copy.setDiscountAmount(modifier.discount_amount());
                copy.setTotal(modifier.total());
                copy.setRecipeChangeToId(modifier.recipe_change_to_id());
                copy.setDiscountReceiptAmount(modifier.discount_receipt_amount());
                copy.setServiceFeeAmount(modifier.service_fee_amount());
                copy.setStepQuantity(modifier.step_quantity());
                copy.setQuantity(modifier.quantity());
                copy.setIsRemoved(modifier.is_removed());
                copy.setRemovedNomenclatureUuid(modifier.removed_nomenclature_uuid());
                copy.setRemovedNomenclatureRecipeUuid(modifier.removed_nomenclature_recipe_uuid());
                copy.setDeletedAt(modifier.deleted_at());
                copy.setCreatedAt(now);
                copy.setUpdatedAt(now);
                newModifiers.append(copy);
            }
            for (const ReceiptItemTag &tag : tags) {
                ReceiptItemTag copy;
                copy.setUuid(newUuid());
                copy.setReceiptItemUuid(uuid);
                copy.setMenuTagUuid(tag.menu_tag_uuid());
                copy.setName(tag.name());
                copy.setDeletedAt(tag.deleted_at());
                copy.setCreatedAt(now);
                copy.setUpdatedAt(now);
                newTags.append(copy);
            }
            ReceiptItem item;
            item.setUuid(uuid);
            item.setQuantity(1.0);
            item.setMenuId(templateItem.menu_id());
            item.setNomenclatureUuid(nomenclature.uuid);
            item.setIsRecipeChange(templateItem.is_recipe_change());
            item.setReceiptUuid(templateItem.receipt_uuid());
            item.setComment(templateItem.comment());
            item.setTotal(int(unitTotal));
            item.setMenuPrice(menuPrice);
            item.setPrice(item.total());
            item.setRecipeId(templateItem.recipe_id());
            item.setRecipePrice(recipePrice);
            item.setStatus(QStringLiteral("pending"));
            item.setCreatedBy(userId);
            item.setCreatedAt(now);
            item.setUpdatedAt(now);
            newItems.append(item);
        }

        const OrderContent content = recalculate(newItems, newModifiers, templateItem.menu_id(), templateItem.recipe_id());
        const bool orderWritten = saveOrder(content.order, false);
        saveReceiptItems(content.items);
        if (!newModifiers.isEmpty())
            saveRecipeChanges(content.changes);
        saveReceipts(content.receipts);
        if (!newTags.isEmpty()) {
            EntityRepo::insert(newTags).waitForFinished();
            journalModel->insert(newTags).waitForFinished();
        }
        transaction.commit();

        // Published once committed, so that a rolled back change never shows as the current order.
        if (orderWritten)
            appEnv->order.set(content.order);
        AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt_item"), QStringLiteral("receipt_item_recipe_change"),
                                           QStringLiteral("receipt_item_tag"), QStringLiteral("receipt"),
                                           QStringLiteral("order")});
        return {};
    });
}

#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"
#include "models/entity/discount.h"

#include <QJsonArray>
#include <QSet>

#include <optional>

class DiscountModel;
class TransactionGuard;

// What the discount flows share: the order's sale content read inside the write transaction, the
// chosen items checked to be live lines of the order's open receipts, the receipt discount the
// order already carries and its spread over the order, and the save of everything that changed.
class IDiscountFlow : public IChangeReceiptItem
{
public:
    IDiscountFlow(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name);

protected:
    // The order's "full" receipts, their live items and the live recipe changes of those items.
    struct SaleLists
    {
        QList<Receipt> receipts;
        QList<ReceiptItem> items;
        QList<ReceiptItemRecipeChange> changes;
    };
    SaleLists loadSaleLists() const;

    static QStringList uuidTexts(const QJsonArray &array);
    // The stored items of the uuids, newest first. Uuids naming no item are left out; an item that
    // is deleted, on a paid receipt or in another order is refused with (message, "Позиция не найдена").
    QList<ReceiptItem> chosenItems(const QStringList &uuids, const QString &message) const;
    // The live recipe changes of the items that have any, item by item.
    QList<ReceiptItemRecipeChange> recipeChangesOf(const QList<ReceiptItem> &items) const;

    // Business rule 15: the discount's schedule must admit the present moment.
    void requireScheduleAllows(const Discount &discount, const QString &message) const;

    // The receipt discount the order carries: the first receipt with a discount of the list, or with
    // a base percent, or with a base sum. An empty calcType when there is none.
    DiscountSpec orderReceiptDiscount(const QList<Receipt> &receipts) const;

    // Spreads the discount over the order. A paid receipt is settled money: it and its lines stay as
    // they are, and of a fixed sum only what they do not carry yet is spread over the rest.
    // `covered`: the lines the discount covers, when the flow has asked already.
    OrderContent spread(const Order &order, const SaleLists &lists, const DiscountSpec &spec,
                        const std::optional<QSet<QString>> &covered = std::nullopt) const;

    // The end of an item-level change: the changed items laid over the order's lists, the order's
    // receipt discount spread again when it has one, then saved and announced.
    void finishItemChange(TransactionGuard &transaction, const QList<ReceiptItem> &items,
                          const QList<ReceiptItemRecipeChange> &changes);

    // Service fee, then items, recipe changes, receipts and the order, commit, publishing of the
    // order and the announcement of the changed tables.
    void saveAndAnnounce(TransactionGuard &transaction, OrderContent content) const;
    // The same writes inside the caller's transaction, nothing committed nor announced; answers
    // whether the order's row was written.
    bool saveContent(OrderContent &content) const;

    DiscountModel *discountList;
};

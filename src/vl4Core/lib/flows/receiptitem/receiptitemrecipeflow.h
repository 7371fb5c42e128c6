#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"
#include "logic/linemoney.h"

#include <QJsonObject>

// Replaces the modifiers of one item with the set the waiter has chosen: new options and left-out
// ingredients are added, options of another quantity priced again, those no longer wanted removed,
// and the item priced again from its base price and its modifiers.
class ReceiptItemRecipeFlow : public IChangeReceiptItem
{
public:
    ReceiptItemRecipeFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    // A modifier's amounts from a caller's price and quantity; amounts past the kopeck range are refused.
    static LineMoney::LineAmounts boundedLine(const RecipeChangeKind &kind, double price, double quantity,
                                              double itemQuantity);
    static ReceiptItemRecipeChange newRecord(const QString &itemUuid, double stepQuantity, const QDateTime &now);
    static ReceiptItemRecipeChange findRemovedRecord(const QList<ReceiptItemRecipeChange> &records,
                                                     const QString &recipeUuid, const QString &nomenclatureUuid);
    static ReceiptItemRecipeChange findOptionRecord(const QList<ReceiptItemRecipeChange> &records, int recipeChangeToId);
    static QList<ReceiptItemRecipeChange> droppedRecords(const QList<ReceiptItemRecipeChange> &stored,
                                                         const QList<ReceiptItemRecipeChange> &kept);

    QString m_uuid;
    QJsonObject m_modItems;
};

#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"

#include <optional>

// Sets a new amount on one item sold by weight or volume: the item is retired with the write-off
// reason and, unless the amount is zero, a new item of that amount takes its place, with its
// modifiers priced again, its keg pour moved and an n+1 promotion it no longer fills released.
class ReceiptItemBulkQtyFlow : public IChangeReceiptItem
{
public:
    ReceiptItemBulkQtyFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<ReceiptItem> releasePromotion(const ReceiptItem &retired, double quantity, const QDateTime &now) const;
    static QList<ReceiptItem> detachChildren(const QList<ReceiptItem> &items, const ReceiptItem &first,
                                             const ReceiptItem &second);
    // Recomputes and writes the change; answers the order to publish once committed, when it was written.
    std::optional<Order> saveContent(const QList<ReceiptItem> &items, int menuId, int recipeId,
                     const QList<ReceiptItemRecipeChange> &modifiers, const Keg &keg, const QList<KegAction> &actions,
                     bool skipJournal) const;

    QString m_uuid;
    QStringList m_uuids;
    QString m_reasonUuid;
    double m_quantity = 0.0;
    bool m_isPromo = false;
};

#pragma once

#include "logic/receiptitemrow.h"
#include "services/env/config/pointconfig.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <functional>

class AppEnv;

// The queries behind the receipt-item views. Keyless: one object serves every view.
class ReceiptItemViewLogic
{
public:
    // A copy of the point's configuration, taken under the lock of the value that holds it.
    using PointConfigReader = std::function<PointConfig()>;

    // The bill of an order: one row per live item of its billed receipts, or one row per group of
    // like items when the configuration groups them, each with its modifiers and tags. The
    // configuration is read when the statement is built and again when the rows are mapped.
    QFuture<QList<ReceiptItemRow>> receiptItemView(const QString &orderUuid, const PointConfigReader &pointConfig) const;
    // The same with the environment's configuration; the environment must outlive the future.
    QFuture<QList<ReceiptItemRow>> receiptItemView(const QString &orderUuid, const AppEnv *env) const;

    // The statement of the bill's rows, before their modifiers and tags are read; each of its
    // three bound values is the order's uuid.
    static QString billStatement(bool grouped);

    // The item's live modifiers; an empty uuid answers at once.
    QFuture<QJsonArray> arrayModifiers(const QString &receiptItemUuid) const;
    // Per given item: the live tags its live tag groups offer (selected or not), then the tags set
    // on it that are no longer offered. Items without any have no entry; an empty list answers at once.
    QFuture<QHash<QString, QJsonArray>> tagsByItem(const QList<QString> &receiptItemUuids) const;
    // The statement tagsByItem runs; its "%1" takes the list of the items' uuids.
    static QString tagsStatement();

    // The select-list expression of column group_id over the aliases ri (receipt_item), m (menu),
    // n (nomenclature) and kpo (kkt_payment_object). Without grouping every item is its own group.
    // With grouping, items that must be sold one by one (bulk, recipe changes, marked goods with
    // payment object 31 or 33, a special kind of sale) keep their own uuid; the rest are keyed
    // by menu position, recipe, price, discount and discount percent, a missing part as empty text.
    static QString groupIdColumn(bool grouping);
    // True when a live n+1 promotion covers the position, as trigger or as reward.
    static QString nPlusOneMenuCondition(const QString &menuUuidExpression);
    // True when the live tag group under that alias applies to the position and recipe.
    static QString tagGroupCondition(const QString &groupAlias, const QString &menuUuidExpression,
                                     const QString &recipeUuidExpression);
};

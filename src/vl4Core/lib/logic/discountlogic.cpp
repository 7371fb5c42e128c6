#include "logic/discountlogic.h"

#include "logic/menugrouprulecondition.h"
#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

#include <QStringList>

DiscountLogic::DiscountLogic(int id) : m_id(id) {}

QFuture<Discount> DiscountLogic::discount()
{
    return LogicQuery::first<Discount>(QStringLiteral("SELECT * FROM discount WHERE id = ?"), {m_id});
}

QFuture<QMap<int, Discount>> DiscountLogic::discountsPromo()
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral(" SELECT * FROM 'discount' WHERE type = 'n_plus_one'"
                                              "  AND deleted_at IS NULL"),
                               QVariantList{}), [](QSqlQuery query) {
            QMap<int, Discount> discounts;
            while (query.next()) {
                Discount discount;
                discount.fromSqlQuery(query);
                discounts[discount.id] = discount;
            }
            return discounts;
        });
}

QFuture<QSet<QString>> DiscountLogic::coveredPositions(const MenuGroupOwner &slot,
                                                       const QList<ReceiptItem> &items)
{
    // The ids are integers of our own records, written in as numbers: binding some 900 values costs the
    // driver a lookup per placeholder that grows with their count, a quarter of a recompute on a long order.
    QSet<QString> seen;
    QStringList pairs;
    for (const ReceiptItem &item : items) {
        const QString key = positionKey(item);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        pairs.append(QStringLiteral("(%1, %2)").arg(item.menu_id()).arg(item.recipe_id()));
    }
    if (pairs.isEmpty())
        return QtFuture::makeReadyFuture(QSet<QString>());

    const QString statement =
        QStringLiteral(" WITH pos(menu_id, recipe_id) AS (VALUES %1)  SELECT pos.menu_id, pos.recipe_id FROM pos"
                       "  JOIN discount d ON d.id = %2  LEFT JOIN menu m ON m.id = pos.menu_id"
                       "  LEFT JOIN recipe r ON r.id = pos.recipe_id  WHERE %3 ")
            .arg(pairs.join(u','), QString::number(m_id),
                 menuGroupRuleCondition(QStringLiteral("d"), slot, QStringLiteral("m.uuid"), QStringLiteral("r.uuid")));
    return thenOnce(AsyncSQLQuery::exec(statement), [](QSqlQuery query) {
        QSet<QString> keys;
        while (query.next())
            keys.insert(MenuApplicability::positionKey(query.value(0).toInt(), query.value(1).toInt()));
        return keys;
    });
}

QString DiscountLogic::positionKey(const ReceiptItem &item)
{
    return MenuApplicability::positionKey(item);
}

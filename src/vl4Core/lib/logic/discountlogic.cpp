#include "logic/discountlogic.h"

#include "logic/menugrouprulecondition.h"
#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

#include <QStringList>

DiscountLogic::DiscountLogic(int id) : m_id(id) {}

QFuture<Discount> DiscountLogic::discount()
{
    return LogicQuery::first<Discount>(QStringLiteral("SELECT * FROM discount WHERE id = ?"), {m_id});
}

QFuture<QMap<int, Discount>> DiscountLogic::discountsPromo()
{
    return AsyncSQLQuery::exec(QStringLiteral(" SELECT * FROM 'discount' WHERE type = 'n_plus_one'"
                                              "  AND deleted_at IS NULL"),
                               QVariantList{})
        .then([](QSqlQuery query) {
            QMap<int, Discount> discounts;
            while (query.next()) {
                Discount discount;
                discount.fromSqlQuery(query);
                discounts[discount.id] = discount;
            }
            return discounts;
        });
}

QFuture<QSet<QString>> DiscountLogic::coveredPositions(const MenuApplicability::Slot &slot,
                                                       const QList<ReceiptItem> &items)
{
    QSet<QString> seen;
    QStringList pairs;
    QVariantList values;
    for (const ReceiptItem &item : items) {
        if (seen.contains(positionKey(item)))
            continue;
        seen.insert(positionKey(item));
        pairs.append(QStringLiteral("(?, ?)"));
        values << item.menu_id() << item.recipe_id();
    }
    if (pairs.isEmpty())
        return QtFuture::makeReadyFuture(QSet<QString>());
    values.append(m_id);

    const QString statement =
        QStringLiteral(" WITH pos(menu_id, recipe_id) AS (VALUES %1)  SELECT pos.menu_id, pos.recipe_id FROM pos"
                       "  JOIN discount d ON d.id = ?  LEFT JOIN menu m ON m.id = pos.menu_id"
                       "  LEFT JOIN recipe r ON r.id = pos.recipe_id  WHERE %2 ")
            .arg(pairs.join(u','),
                 menuGroupRuleCondition(QStringLiteral("d"), slot, QStringLiteral("m.uuid"), QStringLiteral("r.uuid")));
    return AsyncSQLQuery::exec(statement, values).then([](QSqlQuery query) {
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

/*
 * Reads modifier groups by uuid or by id, and collects the ids of one type of group, without
 * keeping any result between calls.
 */
#include "logic/recipechangelogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

RecipeChangeLogic::RecipeChangeLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<RecipeChange> RecipeChangeLogic::recipeChange() const
{
    return LogicQuery::first<RecipeChange>(QStringLiteral("SELECT * from `recipe_change` WHERE uuid = ?"),
                                          {sqlText(m_uuid)});
}

QFuture<RecipeChange> RecipeChangeLogic::byId(int id) const
{
    return LogicQuery::first<RecipeChange>(QStringLiteral("SELECT * from `recipe_change` WHERE id = ?"), {id});
}

QFuture<QList<int>> RecipeChangeLogic::listChangeId() const
{
    // SQLite accepts the single-quoted table name as an identifier because a string cannot stand
    // there; the quoted 'change' is an ordinary text value. No order is requested, so callers must
    // not rely on one.
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT id FROM 'recipe_change' WHERE type = 'change'"), QVariantList{}), [](QSqlQuery query) {
            QList<int> ids;
            while (query.next())
                ids.append(query.value(QStringLiteral("id")).toInt());
            return ids;
        });
}

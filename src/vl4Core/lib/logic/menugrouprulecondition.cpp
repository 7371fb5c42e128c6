#include "logic/menugrouprulecondition.h"

QString menuGroupRuleCondition(const QString &ownerAlias, const QString &flagColumn, const QString &groupColumn,
                               const QString &ownerType, const QString &menuExpression,
                               const QString &recipeExpression)
{
    const QString flag = ownerAlias + QLatin1Char('.') + flagColumn;
    const QString group = ownerAlias + QLatin1Char('.') + groupColumn;
    const QString ownerUuid = ownerAlias + QStringLiteral(".uuid");

    QString recipeFits;
    if (!recipeExpression.isEmpty()) {
        // A rule without a recipe covers every recipe of its menu, unless the same owner has rules
        // for particular recipes of that menu.
        recipeFits = QStringLiteral(" AND (%1 IS NULL OR mgr.recipe_uuid = %1"
                                    " OR (mgr.recipe_uuid IS NULL AND NOT EXISTS (SELECT 1 FROM menu_group_rule mgr2"
                                    " WHERE mgr2.owner_type = mgr.owner_type AND mgr2.owner_uuid = mgr.owner_uuid"
                                    " AND mgr2.menu_uuid = mgr.menu_uuid AND mgr2.recipe_uuid IS NOT NULL"
                                    " AND mgr2.deleted_at IS NULL)))")
                         .arg(recipeExpression);
    }
    return QStringLiteral("(IFNULL(%1, 0) = 1"
                          " OR EXISTS (SELECT 1 FROM menu_group mg WHERE mg.uuid = %2 AND mg.is_to_all = 1"
                          " AND mg.deleted_at IS NULL)"
                          " OR EXISTS (SELECT 1 FROM menu_group_rule mgr WHERE mgr.is_include = 1"
                          " AND mgr.deleted_at IS NULL AND mgr.menu_uuid = %3"
                          " AND ((IFNULL(%2, '') = '' AND mgr.owner_type = '%4' AND mgr.owner_uuid = %5)"
                          " OR (IFNULL(%2, '') <> '' AND mgr.owner_type = 'menu' AND mgr.owner_uuid = %2))%6))")
        .arg(flag, group, menuExpression, ownerType, ownerUuid, recipeFits);
}

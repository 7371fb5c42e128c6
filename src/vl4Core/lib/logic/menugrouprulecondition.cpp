#include "logic/menugrouprulecondition.h"

// Every template is filled in one pass, so an alias or expression that holds "%2" stays as it is.

QString menuGroupToAllCondition(const QString &ownerAlias, const MenuGroupOwner &owner)
{
    return QStringLiteral(" (COALESCE(%1.%2, 0) = 1 OR EXISTS (SELECT 1 FROM menu_group ma_mg"
                          "   WHERE ma_mg.uuid = %1.%3 AND ma_mg.is_to_all = 1   AND ma_mg.deleted_at IS NULL)) ")
        .arg(ownerAlias, owner.toAllColumn, owner.menuGroupColumn);
}

QString menuGroupOwnerCondition(const QString &ownerAlias, const MenuGroupOwner &owner, const QString &ruleAlias)
{
    return QStringLiteral(" (%3.owner_type = CASE WHEN NULLIF(%1.%2, '') IS NULL THEN '%4'   ELSE 'menu' END"
                          "   AND %3.owner_uuid = COALESCE(NULLIF(%1.%2, ''), %1.uuid)"
                          "   AND %3.is_include = 1 AND %3.deleted_at IS NULL) ")
        .arg(ownerAlias, owner.menuGroupColumn, ruleAlias, owner.ownerType);
}

QString menuGroupRuleCondition(const QString &ownerAlias, const MenuGroupOwner &owner, const QString &menuExpression,
                               const QString &recipeExpression)
{
    QString recipeFits;
    if (!recipeExpression.isEmpty()) {
        // A rule without a recipe covers every recipe of its position, unless the same owner has
        // live rules (including or not) for particular recipes of that position.
        recipeFits = QStringLiteral(" AND (%1 IS NULL OR ma_mgr.recipe_uuid = %1"
                                    "   OR (ma_mgr.recipe_uuid IS NULL AND NOT EXISTS ("
                                    "    SELECT 1 FROM menu_group_rule ma_rr"
                                    "     WHERE ma_rr.owner_type = ma_mgr.owner_type"
                                    "     AND ma_rr.owner_uuid = ma_mgr.owner_uuid"
                                    "     AND ma_rr.menu_uuid = ma_mgr.menu_uuid"
                                    "     AND ma_rr.recipe_uuid IS NOT NULL AND ma_rr.deleted_at IS NULL))) ")
                         .arg(recipeExpression);
    }
    return QStringLiteral(" (%1 OR EXISTS (SELECT 1 FROM menu_group_rule ma_mgr"
                          "   WHERE ma_mgr.menu_uuid = %3 AND %2 %4)) ")
        .arg(menuGroupToAllCondition(ownerAlias, owner),
             menuGroupOwnerCondition(ownerAlias, owner, QStringLiteral("ma_mgr")), menuExpression, recipeFits);
}

QString recipeChangeRuleCondition(const QString &ownerAlias, const QString &menuExpression,
                                  const QString &recipeExpression)
{
    return menuGroupRuleCondition(ownerAlias, recipeChangeOwner, menuExpression, recipeExpression);
}

namespace {

// The modifier group under the alias has a live, active option.
QString recipeChangeOptionCondition(const QString &recipeChangeAlias)
{
    return QStringLiteral(" EXISTS (SELECT 1 FROM recipe_change_to rcm_rct"
                          "     WHERE rcm_rct.recipe_change_id = %1.id AND rcm_rct.deleted_at IS NULL"
                          "     AND COALESCE(rcm_rct.is_active, 1) = 1) ")
        .arg(recipeChangeAlias);
}

} // namespace

QString recipeChangeOfferedCondition(const QString &recipeChangeAlias)
{
    return QStringLiteral(" (%1.deleted_at IS NULL AND COALESCE(%1.is_active, 1) = 1 AND %2) ")
        .arg(recipeChangeAlias, recipeChangeOptionCondition(recipeChangeAlias));
}

QString recipeChangeFitsRecipeCondition(const QString &recipeChangeAlias, const QString &recipeIdExpression)
{
    return QStringLiteral(" (%1.type != 'change' OR EXISTS (SELECT 1 FROM recipe_item rcm_ri"
                          "     WHERE rcm_ri.recipe_id = %2 AND rcm_ri.nomenclature_id = %1.nomenclature_id"
                          "     AND rcm_ri.deleted_at IS NULL)) ")
        .arg(recipeChangeAlias, recipeIdExpression);
}

QString recipeChangeCondition(const QString &recipeChangeAlias, const QString &menuExpression,
                              const QString &recipeIdExpression, const QString &recipeUuidExpression)
{
    return QStringLiteral(" (%1.deleted_at IS NULL AND COALESCE(%1.is_active, 1) = 1 AND %2 AND %3 AND %4) ")
        .arg(recipeChangeAlias,
             recipeChangeRuleCondition(recipeChangeAlias, menuExpression, recipeUuidExpression),
             recipeChangeOptionCondition(recipeChangeAlias),
             recipeChangeFitsRecipeCondition(recipeChangeAlias, recipeIdExpression));
}

#include "logic/menugrouprulecondition.h"

QString menuGroupToAllCondition(const QString &ownerAlias, const MenuApplicability::Slot &slot)
{
    return QStringLiteral(" (COALESCE(%1.%2, 0) = 1 OR EXISTS (SELECT 1 FROM menu_group ma_mg"
                          "   WHERE ma_mg.uuid = %1.%3 AND ma_mg.is_to_all = 1   AND ma_mg.deleted_at IS NULL)) ")
        .arg(ownerAlias, slot.flagColumn, slot.groupColumn);
}

QString menuGroupOwnerCondition(const QString &ownerAlias, const MenuApplicability::Slot &slot,
                                const QString &ruleAlias)
{
    return QStringLiteral(" (%3.owner_type = CASE WHEN NULLIF(%1.%2, '') IS NULL THEN '%4'   ELSE 'menu' END"
                          "   AND %3.owner_uuid = COALESCE(NULLIF(%1.%2, ''), %1.uuid)"
                          "   AND %3.is_include = 1 AND %3.deleted_at IS NULL) ")
        .arg(ownerAlias, slot.groupColumn, ruleAlias, slot.ownerType);
}

QString menuGroupRuleCondition(const QString &ownerAlias, const MenuApplicability::Slot &slot,
                               const QString &menuExpression, const QString &recipeExpression)
{
    QString recipeFits;
    if (!recipeExpression.isEmpty()) {
        // A rule without a recipe covers every recipe of its position, unless the same owner has
        // rules for particular recipes of that position.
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
        .arg(menuGroupToAllCondition(ownerAlias, slot),
             menuGroupOwnerCondition(ownerAlias, slot, QStringLiteral("ma_mgr")), menuExpression, recipeFits);
}

QString menuGroupRuleCondition(const QString &ownerAlias, const QString &flagColumn, const QString &groupColumn,
                               const QString &ownerType, const QString &menuExpression,
                               const QString &recipeExpression)
{
    return menuGroupRuleCondition(ownerAlias, MenuApplicability::Slot{flagColumn, groupColumn, ownerType},
                                  menuExpression, recipeExpression);
}

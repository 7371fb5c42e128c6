#pragma once

#include <QString>

// The SQL condition under which an owner row of the menu catalogue (a tag group, a discount)
// applies to a menu item: its whole-menu flag, a whole-menu group, or an included group rule for
// the item's menu and recipe. Built from identifiers only; it binds nothing.
// recipeExpression may be empty, which drops the recipe part.
QString menuGroupRuleCondition(const QString &ownerAlias, const QString &flagColumn, const QString &groupColumn,
                               const QString &ownerType, const QString &menuExpression,
                               const QString &recipeExpression);

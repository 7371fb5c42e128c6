#pragma once

#include "logic/menuapplicability.h"

#include <QString>

// The SQL condition under which an owner row of the menu catalogue (a tag group, a discount, a
// modifier group) applies to a menu position: its whole-menu flag, a whole-menu group, or a live
// including rule of its group (or of itself when it has none) for the position, narrowed to the
// recipe when a recipe expression is given and the owner has rules for particular recipes.
// Built from aliases and column names only; it binds nothing. Inside it uses the aliases ma_mg,
// ma_mgr and ma_rr, which the expressions passed in must not name.
QString menuGroupRuleCondition(const QString &ownerAlias, const MenuApplicability::Slot &slot,
                               const QString &menuExpression, const QString &recipeExpression);
QString menuGroupRuleCondition(const QString &ownerAlias, const QString &flagColumn, const QString &groupColumn,
                               const QString &ownerType, const QString &menuExpression,
                               const QString &recipeExpression);

// The whole-menu part alone: the owner's flag, or its live menu group marked whole-menu.
QString menuGroupToAllCondition(const QString &ownerAlias, const MenuApplicability::Slot &slot);
// The rule row under ruleAlias is a live including rule of the owner's group, or of the owner
// itself when its group column is NULL or empty.
QString menuGroupOwnerCondition(const QString &ownerAlias, const MenuApplicability::Slot &slot,
                                const QString &ruleAlias);

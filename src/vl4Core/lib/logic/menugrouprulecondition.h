#pragma once

#include <QLatin1String>
#include <QString>

// One kind of owner row of the menu catalogue that applies to chosen menu positions: the columns
// of its whole-menu flag and of its menu group, and the owner type its own rules are stored under
// in menu_group_rule. An owner with a menu group uses the group's rules (owner type "menu").
struct MenuGroupOwner
{
    QLatin1String toAllColumn;
    QLatin1String menuGroupColumn;
    QLatin1String ownerType;
};

// A modifier group (recipe_change).
inline constexpr MenuGroupOwner recipeChangeOwner{QLatin1String("is_to_all"), QLatin1String("menu_group_uuid"),
                                                  QLatin1String("recipe_change")};
// A discount, and the positions that trigger an n+1 promotion.
inline constexpr MenuGroupOwner discountOwner{QLatin1String("is_to_all"), QLatin1String("menu_group_uuid"),
                                              QLatin1String("discount")};
// The positions an n+1 promotion gives away as its reward (the same discount row).
inline constexpr MenuGroupOwner nPlusOneRewardOwner{QLatin1String("reward_is_to_all"),
                                                    QLatin1String("reward_menu_group_uuid"),
                                                    QLatin1String("n_plus_one_reward")};
// A menu tag group.
inline constexpr MenuGroupOwner menuTagGroupOwner{QLatin1String("is_to_all"), QLatin1String("menu_group_uuid"),
                                                  QLatin1String("menu_tag_group")};

// SQL conditions under which an owner row applies to a menu position. They are built from the
// caller's aliases and expressions only and bind nothing: ids and uuids reach them inside the
// caller's expressions. Each text starts and ends with a blank. Inside they use the aliases ma_mg,
// ma_mgr, ma_rr, rcm_rct and rcm_ri, which the caller's aliases and expressions must not name.

// The whole-menu part: the owner's flag, or its live menu group marked whole-menu.
QString menuGroupToAllCondition(const QString &ownerAlias, const MenuGroupOwner &owner);
// The rule row under ruleAlias is a live including rule of the owner's group, or of the owner itself
// when its group column is NULL or empty.
QString menuGroupOwnerCondition(const QString &ownerAlias, const MenuGroupOwner &owner, const QString &ruleAlias);
// The owner applies to the position: whole-menu, or a live including rule for it, narrowed to the
// recipe when a recipe expression is given and the owner has live rules for particular recipes of
// the position (a recipe that yields NULL passes every rule).
QString menuGroupRuleCondition(const QString &ownerAlias, const MenuGroupOwner &owner, const QString &menuExpression,
                               const QString &recipeExpression);
// menuGroupRuleCondition of a modifier group.
QString recipeChangeRuleCondition(const QString &ownerAlias, const QString &menuExpression,
                                  const QString &recipeExpression);
// The modifier group under recipeChangeAlias is offered for the position and recipe: live and
// active, applying by its rules, with a live active option, and, for a group that replaces an
// ingredient ("change"), only where the recipe holds that ingredient.
QString recipeChangeCondition(const QString &recipeChangeAlias, const QString &menuExpression,
                              const QString &recipeIdExpression, const QString &recipeUuidExpression);
// The parts of recipeChangeCondition: the group is live and active with a live active option (it
// depends on the group alone), and it fits the recipe (a group that replaces an ingredient only
// where the recipe holds it).
QString recipeChangeOfferedCondition(const QString &recipeChangeAlias);
QString recipeChangeFitsRecipeCondition(const QString &recipeChangeAlias, const QString &recipeIdExpression);

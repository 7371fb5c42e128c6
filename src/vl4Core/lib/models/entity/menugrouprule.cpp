#include "models/entity/menugrouprule.h"

QString MenuGroupRule::tableName() const
{
    return QStringLiteral("menu_group_rule");
}

bool MenuGroupRule::operator==(const MenuGroupRule &other) const
{
    return uuid() == other.uuid() && updated_at() == other.updated_at();
}

#include "models/entity/menu.h"

Menu::Menu()
{
    m_max_discount_percent = 100.0;
    m_max_expense_bonus_percent = 100.0;
    m_max_replenishment_bonus_percent = 100.0;
}

QString Menu::tableName() const
{
    return QStringLiteral("menu");
}

#include "models/entity/discount.h"

#include "models/entity/sqlrowreader.h"

QString Discount::tableName() const
{
    return QStringLiteral("discount");
}

void Discount::fromSqlQuery(const QSqlQuery &query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    type = row.toText(QStringLiteral("type"));
    name = row.toText(QStringLiteral("name"));
    percent = row.toInt(QStringLiteral("percent"));
    sum = row.toInt(QStringLiteral("sum"));
    description = row.toText(QStringLiteral("description"));
    entity = row.toText(QStringLiteral("entity"));
    entity_io_type = row.toText(QStringLiteral("entity_io_type"));
    calc_type = row.toText(QStringLiteral("calc_type"));
    forEntity = row.toText(QStringLiteral("for"));
    is_active = row.toBool(QStringLiteral("is_active"));
    is_default = row.toBool(QStringLiteral("is_default"));
    is_steps = row.toBool(QStringLiteral("is_steps"));
    birthday_bonus = row.toInt(QStringLiteral("birthday_bonus"));
    birthday_before_days = row.toInt(QStringLiteral("birthday_before_days"));
    birthday_after_days = row.toInt(QStringLiteral("birthday_after_days"));
    bonus_expired_days = row.toInt(QStringLiteral("bonus_expired_days"));
    maximum_payment_with_bonus = row.toInt(QStringLiteral("maximum_payment_with_bonus"));
    welcome_bonus = row.toInt(QStringLiteral("welcome_bonus"));
    schedule = row.toText(QStringLiteral("schedule"));
    menu_group_uuid = row.toText(QStringLiteral("menu_group_uuid"));
    n_plus_one_quantity = row.toInt(QStringLiteral("n_plus_one_quantity"));
    is_to_all = row.toBool(QStringLiteral("is_to_all"));
    reward_is_to_all = row.toBool(QStringLiteral("reward_is_to_all"));
    reward_menu_group_uuid = row.toText(QStringLiteral("reward_menu_group_uuid"));
    is_replenishment_with_expense_bonus = row.toBool(QStringLiteral("is_replenishment_with_expense_bonus"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
}

bool Discount::isValid() const
{
    return id != 0;
}

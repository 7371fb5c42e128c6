/*
 * Extends a menu row with the discount through which the position is offered as a reward, and
 * writes both as one JSON object. fromSql() fills the fields from the current row of a query, and
 * toJson() then only reads them, so it must be called after loading.
 */
#include "logic/rewardmenurow.h"

#include <QSqlQuery>

// The query must already stand on a row and select the menu columns as well as the ones named
// here. The base class reads its part first. A NULL column becomes 0, false or empty text.
void RewardMenuRow::fromSql(const QSqlQuery &query)
{
    MenuRow::fromSql(query);
    rewards_discount_id = query.value(QStringLiteral("rewards_discount_id")).toInt();
    group_name_buy = query.value(QStringLiteral("group_name_buy")).toString();
    group_name_reward = query.value(QStringLiteral("group_name_reward")).toString();
    discount_name = query.value(QStringLiteral("discount_name")).toString();
    // Read as a double, unlike the other numbers here, so a fractional quantity is kept.
    n_plus_one_quantity = query.value(QStringLiteral("n_plus_one_quantity")).toDouble();
    percent = query.value(QStringLiteral("percent")).toInt();
    sum = query.value(QStringLiteral("sum")).toInt();
    group_uuid_buy = query.value(QStringLiteral("group_uuid_buy")).toString();
    is_to_all = query.value(QStringLiteral("is_to_all")).toBool();
}

QJsonObject RewardMenuRow::toJson() const
{
    // The object is written out in full instead of extending the base class's JSON, so a field
    // added to MenuRow appears here only if it is also listed. Keys mix two naming styles and are
    // part of the output format. Some differ from their field: groupName carries the reward
    // group's name, and paymentObjectCode carries kkt_payment_object_id while system_code goes out
    // under its own key. isKeg, isStrongAlcohol and isMark are derived on each call: a system_code
    // of 31 or 33 gives isMark true, 32 gives false.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("categoryId"), category_id},
        {QStringLiteral("legalEntityUuid"), legal_entity_uuid},
        {QStringLiteral("name"), name},
        {QStringLiteral("vat"), vat},
        {QStringLiteral("taxation"), taxation},
        {QStringLiteral("price"), price},
        {QStringLiteral("isBulk"), is_bulk},
        {QStringLiteral("isActive"), is_active},
        {QStringLiteral("sort_position"), sort_position},
        {QStringLiteral("department_id"), department_id},
        {QStringLiteral("image"), image},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("iconColor"), icon_color},
        {QStringLiteral("created_at"), created_at},
        {QStringLiteral("updated_at"), updated_at},
        {QStringLiteral("deleted_at"), deleted_at},
        {QStringLiteral("measurement"), measurement},
        {QStringLiteral("description"), description},
        {QStringLiteral("compound"), compound},
        {QStringLiteral("allergens"), allergens},
        {QStringLiteral("carbohydrate"), carbohydrate},
        {QStringLiteral("fat"), fat},
        {QStringLiteral("protein"), protein},
        {QStringLiteral("kilocalories"), kilocalories},
        {QStringLiteral("count"), count},
        {QStringLiteral("system_code"), system_code},
        {QStringLiteral("paymentObjectCode"), kkt_payment_object_id},
        {QStringLiteral("countRecipe"), count_recipe},
        {QStringLiteral("isMod"), is_mod},
        {QStringLiteral("type"), type},
        {QStringLiteral("saleSpecification"), sale_specification},
        {QStringLiteral("kegQuantity"), keg_quantity},
        {QStringLiteral("kegUsedQuantity"), keg_used_quantity},
        {QStringLiteral("isFavorite"), is_favorite},
        {QStringLiteral("isStopped"), is_stopped},
        {QStringLiteral("stopped_comment"), stopped_comment},
        {QStringLiteral("isFreePrice"), is_free_price},
        {QStringLiteral("haveDiscount"), have_discount},
        {QStringLiteral("haveRewards"), have_rewards},
        {QStringLiteral("nPlusOneQuantity"), n_plus_one_quantity},
        {QStringLiteral("groupName"), group_name_reward},
        {QStringLiteral("discountName"), discount_name},
        {QStringLiteral("sum"), sum},
        {QStringLiteral("percent"), percent},
        {QStringLiteral("rewardDiscountId"), rewards_discount_id},
        {QStringLiteral("isKeg"), sale_specification == QLatin1String("keg_alcohol")
                                      || sale_specification == QLatin1String("keg_non_alcohol")},
        {QStringLiteral("isStrongAlcohol"), sale_specification == QLatin1String("strong_alcohol")},
        {QStringLiteral("isMark"), system_code == 31 || system_code == 33},
        {QStringLiteral("groupUuidBuy"), group_uuid_buy},
        {QStringLiteral("isToAll"), is_to_all},
    };
}

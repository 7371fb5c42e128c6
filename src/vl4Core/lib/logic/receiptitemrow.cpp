#include "logic/receiptitemrow.h"

#include "logic/menurow.h"
#include "shared/epochseconds.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// The grouped bill aggregates [created_at, uuid] pairs, since this SQLite cannot order inside an
// aggregate; the uuids come out the earliest created first.
QJsonArray uuidsByCreation(const QJsonArray &pairs)
{
    QList<QJsonArray> items;
    for (const QJsonValue &pair : pairs)
        items.append(pair.toArray());
    std::stable_sort(items.begin(), items.end(), [](const QJsonArray &a, const QJsonArray &b) {
        const QJsonValue left = a.at(0);
        const QJsonValue right = b.at(0);
        // SQLite's order: numbers before texts.
        if (left.isDouble() != right.isDouble())
            return left.isDouble();
        if (left.isDouble())
            return left.toDouble() < right.toDouble();
        return left.toString() < right.toString();
    });
    QJsonArray uuids;
    for (const QJsonArray &item : items)
        uuids.append(item.at(1));
    return uuids;
}

} // namespace

void ReceiptItemRow::fromSql(const QSqlQuery &query)
{
    // Where two columns share a name the first one counts: a grouped row's computed price stands
    // before the item's own.
    const auto text = [&query](const char *column) { return query.value(QLatin1String(column)).toString(); };
    const auto number = [&query](const char *column) { return query.value(QLatin1String(column)).toInt(); };
    const auto real = [&query](const char *column) { return query.value(QLatin1String(column)).toDouble(); };
    const auto flag = [&query](const char *column) { return query.value(QLatin1String(column)).toBool(); };
    const auto time = [&query](const char *column) { return variantToEpochSeconds(query.value(QLatin1String(column))); };

    id = number("id");
    uuid = text("uuid");
    order_uuid = text("order_uuid");
    receipt_uuid = text("receipt_uuid");
    menu_id = number("menu_id");
    menu_price = number("menu_price");
    price = number("price");
    min_price = number("min_price");
    discount_id = number("discount_id");
    discount_amount = number("discount_amount");
    group_discount_receipt = number("group_discount_receipt");
    group_service_fee = number("group_service_fee");
    quantity = real("quantity");
    expense_bonus = number("expense_bonus");
    total_price = number("total_price");
    comment = text("comment");
    replenishment_bonus = number("replenishment_bonus");
    warehouse_writeoff_reason_uuid = text("warehouse_writeoff_reason_uuid");
    recipe_id = number("recipe_id");
    recipe_price = number("recipe_price");
    recipe_name = text("recipe_name");
    in_work = flag("in_work");
    discount_base_percent = number("discount_base_percent");
    discount_base_sum = number("discount_base_sum");
    created_at = time("created_at");
    updated_at = time("updated_at");
    deleted_at = time("deleted_at");
    markcode = QString::fromUtf8(QByteArray::fromBase64(query.value(QStringLiteral("markcode")).toByteArray()));
    egais_status = text("egais_status");
    egais_description = text("egais_description");
    rr_status = text("rr_status");
    rr_description = text("rr_description");
    lmchz_status = text("lmchz_status");
    lmchz_description = text("lmchz_description");
    oism_status = text("oism_status");
    oism_description = text("oism_description");
    tspiot_status = text("tspiot_status");
    tspiot_description = text("tspiot_description");
    status = text("status");
    is_free_price = flag("is_free_price");
    name = text("name");
    image = text("image");
    icon = text("icon");
    icon_color = text("icon_color");
    is_bulk = flag("is_bulk");
    measurement = text("measurement");
    description = text("description");
    allergens = text("allergens");
    fat = text("fat");
    compound = text("compound");
    protein = text("protein");
    carbohydrate = text("carbohydrate");
    kilocalories = text("kilocalories");
    legal_entity_uuid = text("legal_entity_uuid");
    group_quantity = real("group_quantity");
    total_by_menu_id = real("total_by_menu_id");
    is_recipe_change = flag("is_recipe_change");
    is_have_mod = flag("is_have_mod");
    count_ready_items = number("count_ready_items");
    count_preparing_items = number("count_preparing_items");
    count_pending_items = number("count_pending_items");
    sale_specification = text("sale_specification");
    if (query.record().contains(QStringLiteral("uuids_by_created")))
        uuids_array = uuidsByCreation(MenuRow::jsonArray(query.value(QStringLiteral("uuids_by_created"))));
    else
        uuids_array = MenuRow::jsonArray(query.value(QStringLiteral("uuids_array")));
    kpo_system_code = number("kpo_system_code");
    is_stopped = flag("is_stopped");
    max_discount_percent = query.value(QStringLiteral("max_discount_percent")).toFloat();
    is_promo = flag("is_promo");
    menu_have_discount = flag("menu_have_discount");

    is_mark = kpo_system_code == 33 || kpo_system_code == 31;
    is_keg = sale_specification == QLatin1String("keg_alcohol") || sale_specification == QLatin1String("keg_non_alcohol");
    is_strong_alcohol = sale_specification == QLatin1String("strong_alcohol");
    is_light_alcohol = sale_specification == QLatin1String("light_alcohol");
}

QString ReceiptItemRow::tagKey() const
{
    return uuids_array.isEmpty() ? uuid : uuids_array.first().toString();
}

#include "logic/receiptitemrow.h"

#include "logic/menurow.h"
#include "models/entity/sqlrowreader.h"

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

void ReceiptItemRow::fromSql(const QSqlQuery &query, const SqlColumns &columns)
{
    // Where two columns share a name the first one counts: a grouped row's computed price stands
    // before the item's own.
    const SqlRowReader row(query, columns);
    const auto raw = [&query, &columns](const QString &column) {
        const int index = columns.indexOf(column);
        return index < 0 ? QVariant() : query.value(index);
    };

    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    order_uuid = row.toText(QStringLiteral("order_uuid"));
    receipt_uuid = row.toText(QStringLiteral("receipt_uuid"));
    menu_id = row.toInt(QStringLiteral("menu_id"));
    menu_price = row.toInt(QStringLiteral("menu_price"));
    price = row.toInt(QStringLiteral("price"));
    min_price = row.toInt(QStringLiteral("min_price"));
    discount_id = row.toInt(QStringLiteral("discount_id"));
    discount_amount = row.toInt(QStringLiteral("discount_amount"));
    group_discount_receipt = row.toInt(QStringLiteral("group_discount_receipt"));
    group_service_fee = row.toInt(QStringLiteral("group_service_fee"));
    quantity = row.toDouble(QStringLiteral("quantity"));
    expense_bonus = row.toInt(QStringLiteral("expense_bonus"));
    total_price = row.toInt(QStringLiteral("total_price"));
    comment = row.toText(QStringLiteral("comment"));
    replenishment_bonus = row.toInt(QStringLiteral("replenishment_bonus"));
    warehouse_writeoff_reason_uuid = row.toText(QStringLiteral("warehouse_writeoff_reason_uuid"));
    recipe_id = row.toInt(QStringLiteral("recipe_id"));
    recipe_price = row.toInt(QStringLiteral("recipe_price"));
    recipe_name = row.toText(QStringLiteral("recipe_name"));
    in_work = row.toBool(QStringLiteral("in_work"));
    discount_base_percent = row.toInt(QStringLiteral("discount_base_percent"));
    discount_base_sum = row.toInt(QStringLiteral("discount_base_sum"));
    created_at = row.toEpochSeconds(QStringLiteral("created_at"));
    updated_at = row.toEpochSeconds(QStringLiteral("updated_at"));
    deleted_at = row.toEpochSeconds(QStringLiteral("deleted_at"));
    markcode = QString::fromUtf8(QByteArray::fromBase64(raw(QStringLiteral("markcode")).toByteArray()));
    egais_status = row.toText(QStringLiteral("egais_status"));
    egais_description = row.toText(QStringLiteral("egais_description"));
    rr_status = row.toText(QStringLiteral("rr_status"));
    rr_description = row.toText(QStringLiteral("rr_description"));
    lmchz_status = row.toText(QStringLiteral("lmchz_status"));
    lmchz_description = row.toText(QStringLiteral("lmchz_description"));
    oism_status = row.toText(QStringLiteral("oism_status"));
    oism_description = row.toText(QStringLiteral("oism_description"));
    tspiot_status = row.toText(QStringLiteral("tspiot_status"));
    tspiot_description = row.toText(QStringLiteral("tspiot_description"));
    status = row.toText(QStringLiteral("status"));
    is_free_price = row.toBool(QStringLiteral("is_free_price"));
    name = row.toText(QStringLiteral("name"));
    image = row.toText(QStringLiteral("image"));
    icon = row.toText(QStringLiteral("icon"));
    icon_color = row.toText(QStringLiteral("icon_color"));
    is_bulk = row.toBool(QStringLiteral("is_bulk"));
    measurement = row.toText(QStringLiteral("measurement"));
    description = row.toText(QStringLiteral("description"));
    allergens = row.toText(QStringLiteral("allergens"));
    fat = row.toText(QStringLiteral("fat"));
    compound = row.toText(QStringLiteral("compound"));
    protein = row.toText(QStringLiteral("protein"));
    carbohydrate = row.toText(QStringLiteral("carbohydrate"));
    kilocalories = row.toText(QStringLiteral("kilocalories"));
    legal_entity_uuid = row.toText(QStringLiteral("legal_entity_uuid"));
    group_quantity = row.toDouble(QStringLiteral("group_quantity"));
    total_by_menu_id = row.toDouble(QStringLiteral("total_by_menu_id"));
    is_recipe_change = row.toBool(QStringLiteral("is_recipe_change"));
    is_have_mod = row.toBool(QStringLiteral("is_have_mod"));
    count_ready_items = row.toInt(QStringLiteral("count_ready_items"));
    count_preparing_items = row.toInt(QStringLiteral("count_preparing_items"));
    count_pending_items = row.toInt(QStringLiteral("count_pending_items"));
    sale_specification = row.toText(QStringLiteral("sale_specification"));
    if (columns.indexOf(QStringLiteral("uuids_by_created")) >= 0)
        uuids_array = uuidsByCreation(MenuRow::jsonArray(raw(QStringLiteral("uuids_by_created"))));
    else
        uuids_array = MenuRow::jsonArray(raw(QStringLiteral("uuids_array")));
    kpo_system_code = row.toInt(QStringLiteral("kpo_system_code"));
    is_stopped = row.toBool(QStringLiteral("is_stopped"));
    max_discount_percent = raw(QStringLiteral("max_discount_percent")).toFloat();
    is_promo = row.toBool(QStringLiteral("is_promo"));
    menu_have_discount = row.toBool(QStringLiteral("menu_have_discount"));

    is_mark = kpo_system_code == 33 || kpo_system_code == 31;
    is_keg = sale_specification == QLatin1String("keg_alcohol") || sale_specification == QLatin1String("keg_non_alcohol");
    is_strong_alcohol = sale_specification == QLatin1String("strong_alcohol");
    is_light_alcohol = sale_specification == QLatin1String("light_alcohol");
}

QString ReceiptItemRow::tagKey() const
{
    return uuids_array.isEmpty() ? uuid : uuids_array.first().toString();
}

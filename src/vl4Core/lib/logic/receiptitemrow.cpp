/*
 * Turns one row of the bill statement into a ReceiptItemRow. Columns is built once per statement
 * and records where each wanted column stands; fromSql then runs for each row and reads by those
 * places, so both must come from the same statement. The Column enum and the columnNames array are
 * two halves of one table, joined only by their order. After the plain reads, fromSql derives the
 * kind flags from the payment object code and the sale specification, and tagKey picks the uuid
 * under which the row's tags are looked up.
 */
#include "logic/receiptitemrow.h"

#include "logic/menurow.h"
#include "logic/sqlbinding.h"
#include "models/entity/menu.h"
#include "models/entity/sqlrowreader.h"
#include "shared/epochseconds.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <iterator>

namespace {

// The grouped bill aggregates [created_at, uuid] pairs, since this SQLite cannot order inside an
// aggregate; the uuids come out the earliest created first.
QJsonArray uuidsByCreation(const QJsonArray &pairs)
{
    QList<QJsonArray> items;
    for (const QJsonValue &pair : pairs)
        items.append(pair.toArray());
    // A stable sort leaves items created at the same moment in the order the aggregate gave them.
    // For example, [[200, "b"], [100, "a"]] comes out as ["a", "b"].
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

// The columns a row reads, in the order of their names below.
enum class Column {
    // Each enumerator's number is its index in columnNames, so a new column goes into both lists
    // at the same place. The closing count_ is no column: it equals the number of entries before
    // it.
    id, uuid, order_uuid, receipt_uuid, menu_id, menu_price, price, min_price, discount_id, discount_amount,
    group_discount_receipt, group_service_fee, quantity, expense_bonus, total_price, comment, replenishment_bonus,
    warehouse_writeoff_reason_uuid, recipe_id, recipe_price, recipe_name, in_work, discount_base_percent,
    discount_base_sum, created_at, updated_at, deleted_at, markcode, egais_status, egais_description, rr_status,
    rr_description, lmchz_status, lmchz_description, oism_status, oism_description, tspiot_status,
    tspiot_description, status, is_free_price, name, image, icon, icon_color, is_bulk, measurement, description,
    allergens, fat, compound, protein, carbohydrate, kilocalories, legal_entity_uuid, group_quantity,
    total_by_menu_id, is_recipe_change, is_have_mod, count_ready_items, count_preparing_items, count_pending_items,
    sale_specification, uuids_by_created, uuids_array, kpo_system_code, is_stopped, max_discount_percent, is_promo,
    menu_have_discount, count_
};

constexpr QStringView columnNames[] = {
    u"id", u"uuid", u"order_uuid", u"receipt_uuid", u"menu_id", u"menu_price", u"price", u"min_price",
    u"discount_id", u"discount_amount", u"group_discount_receipt", u"group_service_fee", u"quantity",
    u"expense_bonus", u"total_price", u"comment", u"replenishment_bonus", u"warehouse_writeoff_reason_uuid",
    u"recipe_id", u"recipe_price", u"recipe_name", u"in_work", u"discount_base_percent", u"discount_base_sum",
    u"created_at", u"updated_at", u"deleted_at", u"markcode", u"egais_status", u"egais_description", u"rr_status",
    u"rr_description", u"lmchz_status", u"lmchz_description", u"oism_status", u"oism_description",
    u"tspiot_status", u"tspiot_description", u"status", u"is_free_price", u"name", u"image", u"icon",
    u"icon_color", u"is_bulk", u"measurement", u"description", u"allergens", u"fat", u"compound", u"protein",
    u"carbohydrate", u"kilocalories", u"legal_entity_uuid", u"group_quantity", u"total_by_menu_id",
    u"is_recipe_change", u"is_have_mod", u"count_ready_items", u"count_preparing_items", u"count_pending_items",
    u"sale_specification", u"uuids_by_created", u"uuids_array", u"kpo_system_code", u"is_stopped",
    u"max_discount_percent", u"is_promo", u"menu_have_discount"
};
// This catches a name missing from one list, but not two names in a different order, which would
// compile and fill fields from the wrong columns.
static_assert(std::size(columnNames) == std::size_t(Column::count_));

} // namespace

ReceiptItemRow::Columns::Columns(const SqlColumns &columns)
{
    // Where two columns share a name the first one counts: a grouped row's computed price stands
    // before the item's own.
    m_indexes.reserve(std::size(columnNames));
    // A missing name still takes a slot, holding -1; skipping it would shift all later columns
    // against the enum.
    for (const QStringView name : columnNames)
        m_indexes.push_back(columns.indexOf(name.toString()));
}

// The query must already stand on a row. The fields is_horeca, tags and recipe_change_array are
// not touched here, as they do not come from the row itself; receiptItemView fills them
// afterwards.
void ReceiptItemRow::fromSql(const QSqlQuery &query, const Columns &columns)
{
    // A column the statement lacks reads as a null value, just like a NULL in the database, so the
    // grouped and the plain statement can share this method. Index 0 is a real column, hence the
    // test for less than zero.
    const auto value = [&query, &columns](Column column) {
        const int index = columns.indexOf(int(column));
        return index < 0 ? QVariant() : query.value(index);
    };

    id = sqlInt(value(Column::id));
    uuid = value(Column::uuid).toString();
    order_uuid = value(Column::order_uuid).toString();
    receipt_uuid = value(Column::receipt_uuid).toString();
    menu_id = sqlInt(value(Column::menu_id));
    menu_price = sqlInt(value(Column::menu_price));
    price = sqlInt(value(Column::price));
    min_price = sqlInt(value(Column::min_price));
    discount_id = sqlInt(value(Column::discount_id));
    discount_amount = sqlInt(value(Column::discount_amount));
    group_discount_receipt = sqlInt(value(Column::group_discount_receipt));
    group_service_fee = sqlInt(value(Column::group_service_fee));
    // Kept as a double, because a quantity may be a fraction such as 0.35; the money fields around
    // it are whole kopecks.
    quantity = sqlDouble(value(Column::quantity));
    expense_bonus = sqlInt(value(Column::expense_bonus));
    // Both forms of the bill statement compute this as the total less the service fee, which
    // travels apart in group_service_fee.
    total_price = sqlInt(value(Column::total_price));
    comment = value(Column::comment).toString();
    replenishment_bonus = sqlInt(value(Column::replenishment_bonus));
    warehouse_writeoff_reason_uuid = value(Column::warehouse_writeoff_reason_uuid).toString();
    recipe_id = sqlInt(value(Column::recipe_id));
    recipe_price = sqlInt(value(Column::recipe_price));
    recipe_name = value(Column::recipe_name).toString();
    in_work = sqlBool(value(Column::in_work));
    discount_base_percent = sqlInt(value(Column::discount_base_percent));
    discount_base_sum = sqlInt(value(Column::discount_base_sum));
    created_at = variantToEpochSeconds(value(Column::created_at));
    updated_at = variantToEpochSeconds(value(Column::updated_at));
    deleted_at = variantToEpochSeconds(value(Column::deleted_at));
    // The column holds Base64, so "QUJD" is read as "ABC". ReceiptItemLogic::isContainsCode
    // compares with the stored text, so this decoded form has to be encoded again before it is
    // passed there.
    markcode = QString::fromUtf8(QByteArray::fromBase64(value(Column::markcode).toByteArray()));
    egais_status = value(Column::egais_status).toString();
    egais_description = value(Column::egais_description).toString();
    rr_status = value(Column::rr_status).toString();
    rr_description = value(Column::rr_description).toString();
    lmchz_status = value(Column::lmchz_status).toString();
    lmchz_description = value(Column::lmchz_description).toString();
    oism_status = value(Column::oism_status).toString();
    oism_description = value(Column::oism_description).toString();
    tspiot_status = value(Column::tspiot_status).toString();
    tspiot_description = value(Column::tspiot_description).toString();
    status = value(Column::status).toString();
    is_free_price = sqlBool(value(Column::is_free_price));
    name = value(Column::name).toString();
    image = value(Column::image).toString();
    icon = value(Column::icon).toString();
    icon_color = value(Column::icon_color).toString();
    is_bulk = sqlBool(value(Column::is_bulk));
    measurement = value(Column::measurement).toString();
    description = value(Column::description).toString();
    allergens = value(Column::allergens).toString();
    fat = value(Column::fat).toString();
    compound = value(Column::compound).toString();
    protein = value(Column::protein).toString();
    carbohydrate = value(Column::carbohydrate).toString();
    kilocalories = value(Column::kilocalories).toString();
    legal_entity_uuid = value(Column::legal_entity_uuid).toString();
    group_quantity = sqlDouble(value(Column::group_quantity));
    total_by_menu_id = sqlDouble(value(Column::total_by_menu_id));
    is_recipe_change = sqlBool(value(Column::is_recipe_change));
    is_have_mod = sqlBool(value(Column::is_have_mod));
    count_ready_items = sqlInt(value(Column::count_ready_items));
    count_preparing_items = sqlInt(value(Column::count_preparing_items));
    count_pending_items = sqlInt(value(Column::count_pending_items));
    sale_specification = value(Column::sale_specification).toString();
    // Only the grouped statement has uuids_by_created, whose pairs still need sorting. The plain
    // one supplies uuids_array, already a list holding the item's own uuid.
    if (columns.indexOf(int(Column::uuids_by_created)) >= 0)
        uuids_array = uuidsByCreation(MenuRow::jsonArray(value(Column::uuids_by_created)));
    else
        uuids_array = MenuRow::jsonArray(value(Column::uuids_array));
    kpo_system_code = sqlInt(value(Column::kpo_system_code));
    is_stopped = sqlBool(value(Column::is_stopped));
    // NULL is the menu record's default cap, as the discount checks read it: no cap.
    static const float recordDefault = float(Menu().max_discount_percent());
    // NULL is told apart from 0 before the conversion: a stored 0 stays a cap of zero, while
    // toFloat on a NULL would also give 0 and turn "no cap" into "no discount allowed".
    const QVariant maxDiscount = value(Column::max_discount_percent);
    max_discount_percent = maxDiscount.isNull() ? recordDefault : maxDiscount.toFloat();
    is_promo = sqlBool(value(Column::is_promo));
    menu_have_discount = sqlBool(value(Column::menu_have_discount));

    // These flags use the fields read above, so they have to come after them. The codes 31 and 33
    // are the same two that groupIdColumn keeps out of groups; a change to one list needs the
    // other changed too.
    is_mark = kpo_system_code == 33 || kpo_system_code == 31;
    // The specification is matched as a whole word, so "keg_alcohol" sets is_keg but neither of
    // the two alcohol flags below.
    is_keg = sale_specification == QLatin1String("keg_alcohol") || sale_specification == QLatin1String("keg_non_alcohol");
    is_strong_alcohol = sale_specification == QLatin1String("strong_alcohol");
    is_light_alcohol = sale_specification == QLatin1String("light_alcohol");
}

// The array is ordered by creation, so its first entry is the earliest item of a group. An empty
// array falls back to the row's own uuid. The value must not change between collecting the keys
// and handing out the tags, or the row would miss its tags.
QString ReceiptItemRow::tagKey() const
{
    return uuids_array.isEmpty() ? uuid : uuids_array.first().toString();
}

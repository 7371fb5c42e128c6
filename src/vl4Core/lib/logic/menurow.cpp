/*
 * Turns result rows of the menu grid's statements into MenuRow values. A Columns object first
 * finds where a statement holds each column by name; fromSql then reads each row by those places,
 * so one object can serve every row of a result. Once a row is read, shareTexts can swap its texts
 * for equal ones a Menu already holds. The JSON helpers at the end turn the aggregated promotion
 * quantities into a sorted array.
 */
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

// The columns a row reads, in the order of their names below.
enum class Column {
    // A column's number here is its place both in columnNames and in Columns::m_indexes, so a new
    // one goes at the same place in both lists, before count_, and the array in the header grows
    // with them.
    id, uuid, category_id, legal_entity_uuid, name, vat, taxation, price, is_bulk, is_active, is_mod,
    is_free_price, sort_position, department_id, image, icon, icon_color, created_at, updated_at, deleted_at,
    measurement, description, compound, allergens, carbohydrate, fat, protein, kilocalories, count,
    system_code, kkt_payment_object_id, count_recipe, sale_specification, type, keg_quantity,
    keg_used_quantity, is_favorite, is_stopped, stopped_comment, have_discount, have_rewards,
    n_plus_one_quantities, count_
};

// These must match the names the statements give their columns, aliases included; a name that is
// not found makes its field read as empty, without an error.
constexpr QStringView columnNames[] = {
    u"id", u"uuid", u"category_id", u"legal_entity_uuid", u"name", u"vat", u"taxation", u"price", u"is_bulk",
    u"is_active", u"is_mod", u"is_free_price", u"sort_position", u"department_id", u"image", u"icon",
    u"icon_color", u"created_at", u"updated_at", u"deleted_at", u"measurement", u"description", u"compound",
    u"allergens", u"carbohydrate", u"fat", u"protein", u"kilocalories", u"count", u"system_code",
    u"kkt_payment_object_id", u"count_recipe", u"sale_specification", u"type", u"keg_quantity",
    u"keg_used_quantity", u"is_favorite", u"is_stopped", u"stopped_comment", u"have_discount",
    u"have_rewards", u"n_plus_one_quantities"
};
// Compares only the lengths: two names swapped against the enum still compile, and each field
// would then read the other's column.
static_assert(std::size(columnNames) == std::size_t(Column::count_));

// A column the statement lacks, or a NULL, reads as the empty value of the asked type, as the row
// reader's.
QVariant value(const QSqlQuery &query, const MenuRow::Columns &columns, Column column)
{
    const int index = columns.indexOf(int(column));
    return index < 0 ? QVariant() : query.value(index);
}

} // namespace

// The statement's own order is free. In the grid's statement is_mod is column 30 counting from 0,
// while its number in the enum is 10, so m_indexes[10] becomes 30.
MenuRow::Columns::Columns(const SqlColumns &columns)
{
    static_assert(std::tuple_size_v<decltype(m_indexes)> == std::size_t(Column::count_));
    for (std::size_t i = 0; i < m_indexes.size(); ++i)
        m_indexes[i] = columns.indexOf(columnNames[i].toString());
}

void MenuRow::fromSql(const QSqlQuery &query)
{
    // Looks up all the names again on each call, so a loop over many rows should build Columns
    // once and use the other overload.
    fromSql(query, Columns(SqlColumns(query.record())));
}

// The query must stand on a row, and the columns must come from the same statement, since places
// found for another one would point at other values.
void MenuRow::fromSql(const QSqlQuery &query, const Columns &columns)
{
    id = sqlInt(value(query, columns, Column::id));
    uuid = value(query, columns, Column::uuid).toString();
    category_id = sqlInt(value(query, columns, Column::category_id));
    legal_entity_uuid = value(query, columns, Column::legal_entity_uuid).toString();
    name = value(query, columns, Column::name).toString();
    vat = value(query, columns, Column::vat).toString();
    taxation = value(query, columns, Column::taxation).toString();
    price = sqlInt(value(query, columns, Column::price));
    is_bulk = sqlBool(value(query, columns, Column::is_bulk));
    is_active = sqlBool(value(query, columns, Column::is_active));
    is_mod = sqlBool(value(query, columns, Column::is_mod));
    is_free_price = sqlBool(value(query, columns, Column::is_free_price));
    sort_position = sqlInt(value(query, columns, Column::sort_position));
    department_id = sqlInt(value(query, columns, Column::department_id));
    image = value(query, columns, Column::image).toString();
    icon = value(query, columns, Column::icon).toString();
    icon_color = value(query, columns, Column::icon_color).toString();
    created_at = variantToEpochSeconds(value(query, columns, Column::created_at));
    updated_at = variantToEpochSeconds(value(query, columns, Column::updated_at));
    deleted_at = variantToEpochSeconds(value(query, columns, Column::deleted_at));
    measurement = value(query, columns, Column::measurement).toString();
    description = value(query, columns, Column::description).toString();
    compound = value(query, columns, Column::compound).toString();
    allergens = value(query, columns, Column::allergens).toString();
    carbohydrate = sqlDouble(value(query, columns, Column::carbohydrate));
    fat = sqlDouble(value(query, columns, Column::fat));
    protein = sqlDouble(value(query, columns, Column::protein));
    kilocalories = sqlDouble(value(query, columns, Column::kilocalories));
    count = sqlInt(value(query, columns, Column::count));
    system_code = sqlInt(value(query, columns, Column::system_code));
    kkt_payment_object_id = sqlInt(value(query, columns, Column::kkt_payment_object_id));
    count_recipe = sqlInt(value(query, columns, Column::count_recipe));
    sale_specification = value(query, columns, Column::sale_specification).toString();
    type = value(query, columns, Column::type).toString();
    keg_quantity = sqlDouble(value(query, columns, Column::keg_quantity));
    keg_used_quantity = sqlDouble(value(query, columns, Column::keg_used_quantity));
    is_favorite = sqlBool(value(query, columns, Column::is_favorite));
    is_stopped = sqlBool(value(query, columns, Column::is_stopped));
    stopped_comment = value(query, columns, Column::stopped_comment).toString();
    have_discount = sqlBool(value(query, columns, Column::have_discount));
    have_rewards = sqlBool(value(query, columns, Column::have_rewards));
    // The rewards view reads these columns without the quantities.
    const int quantitiesColumn = columns.indexOf(int(Column::n_plus_one_quantities));
    // Without the column the array stays as it was, which is empty in a new row.
    if (quantitiesColumn >= 0)
        n_plus_one_quantities = quantities(query.value(quantitiesColumn));
}

// Call it after fromSql, which would otherwise replace the shared texts with fresh ones.
void MenuRow::shareTexts(const Menu &menu)
{
    const auto share = [](QString &text, const QString &held) {
        // The texts are equal, so the assignment changes no content: QString shares its data on
        // copy, and the row's own buffer is released. A text that differs stays as the statement
        // read it.
        if (!text.isEmpty() && text == held)
            text = held;
    };
    share(uuid, menu.uuid());
    share(legal_entity_uuid, menu.legal_entity_uuid());
    share(name, menu.name());
    share(vat, menu.vat());
    share(taxation, menu.taxation());
    share(image, menu.image());
    share(icon, menu.icon());
    share(icon_color, menu.icon_color());
    share(measurement, menu.measurement());
    share(description, menu.description());
    share(compound, menu.compound());
    share(allergens, menu.allergens());
    share(stopped_comment, menu.stopped_comment());
}

QJsonArray MenuRow::jsonArray(const QVariant &value)
{
    // Text that does not parse gives a null document, and a JSON object has no array; array() is
    // empty for both.
    return QJsonDocument::fromJson(value.toString().toUtf8()).array();
}

QJsonArray MenuRow::quantities(const QVariant &value)
{
    // Most positions belong to no promotion: their empty array needs no parsing.
    if (value.toString() == QLatin1String("[]"))
        return {};
    // This SQLite cannot order inside an aggregate, so the distinct values come unordered.
    QJsonArray array = jsonArray(value);
    QVariantList values = array.toVariantList();
    // Compared as numbers, so "[10,9,2]" becomes 2, 9, 10, where a comparison as text would put 10
    // first. Repeated values would stay, as only the statement's DISTINCT removes them.
    std::sort(values.begin(), values.end(),
              [](const QVariant &a, const QVariant &b) { return a.toDouble() < b.toDouble(); });
    return QJsonArray::fromVariantList(values);
}

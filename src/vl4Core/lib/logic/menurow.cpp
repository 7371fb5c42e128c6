#include "logic/menurow.h"

#include "models/entity/sqlrowreader.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

void MenuRow::fromSql(const QSqlQuery &query)
{
    fromSql(query, SqlColumns(query.record()));
}

void MenuRow::fromSql(const QSqlQuery &query, const SqlColumns &columns)
{
    const SqlRowReader row(query, columns);

    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    category_id = row.toInt(QStringLiteral("category_id"));
    legal_entity_uuid = row.toText(QStringLiteral("legal_entity_uuid"));
    name = row.toText(QStringLiteral("name"));
    vat = row.toText(QStringLiteral("vat"));
    taxation = row.toText(QStringLiteral("taxation"));
    price = row.toInt(QStringLiteral("price"));
    is_bulk = row.toBool(QStringLiteral("is_bulk"));
    is_active = row.toBool(QStringLiteral("is_active"));
    is_mod = row.toBool(QStringLiteral("is_mod"));
    is_free_price = row.toBool(QStringLiteral("is_free_price"));
    sort_position = row.toInt(QStringLiteral("sort_position"));
    department_id = row.toInt(QStringLiteral("department_id"));
    image = row.toText(QStringLiteral("image"));
    icon = row.toText(QStringLiteral("icon"));
    icon_color = row.toText(QStringLiteral("icon_color"));
    created_at = row.toEpochSeconds(QStringLiteral("created_at"));
    updated_at = row.toEpochSeconds(QStringLiteral("updated_at"));
    deleted_at = row.toEpochSeconds(QStringLiteral("deleted_at"));
    measurement = row.toText(QStringLiteral("measurement"));
    description = row.toText(QStringLiteral("description"));
    compound = row.toText(QStringLiteral("compound"));
    allergens = row.toText(QStringLiteral("allergens"));
    carbohydrate = row.toDouble(QStringLiteral("carbohydrate"));
    fat = row.toDouble(QStringLiteral("fat"));
    protein = row.toDouble(QStringLiteral("protein"));
    kilocalories = row.toDouble(QStringLiteral("kilocalories"));
    count = row.toInt(QStringLiteral("count"));
    system_code = row.toInt(QStringLiteral("system_code"));
    kkt_payment_object_id = row.toInt(QStringLiteral("kkt_payment_object_id"));
    count_recipe = row.toInt(QStringLiteral("count_recipe"));
    sale_specification = row.toText(QStringLiteral("sale_specification"));
    type = row.toText(QStringLiteral("type"));
    keg_quantity = row.toDouble(QStringLiteral("keg_quantity"));
    keg_used_quantity = row.toDouble(QStringLiteral("keg_used_quantity"));
    is_favorite = row.toBool(QStringLiteral("is_favorite"));
    is_stopped = row.toBool(QStringLiteral("is_stopped"));
    stopped_comment = row.toText(QStringLiteral("stopped_comment"));
    have_discount = row.toBool(QStringLiteral("have_discount"));
    have_rewards = row.toBool(QStringLiteral("have_rewards"));
    // The rewards view reads these columns without the quantities.
    const int quantitiesColumn = columns.indexOf(QStringLiteral("n_plus_one_quantities"));
    if (quantitiesColumn >= 0)
        n_plus_one_quantities = quantities(query.value(quantitiesColumn));
}

QJsonArray MenuRow::jsonArray(const QVariant &value)
{
    return QJsonDocument::fromJson(value.toString().toUtf8()).array();
}

QJsonArray MenuRow::quantities(const QVariant &value)
{
    // This SQLite cannot order inside an aggregate, so the distinct values come unordered.
    QJsonArray array = jsonArray(value);
    QVariantList values = array.toVariantList();
    std::sort(values.begin(), values.end(),
              [](const QVariant &a, const QVariant &b) { return a.toDouble() < b.toDouble(); });
    return QJsonArray::fromVariantList(values);
}

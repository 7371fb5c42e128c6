#include "logic/menurow.h"

#include "shared/epochseconds.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

void MenuRow::fromSql(const QSqlQuery &query)
{
    const auto text = [&query](const char *column) { return query.value(QLatin1String(column)).toString(); };
    const auto number = [&query](const char *column) { return query.value(QLatin1String(column)).toInt(); };
    const auto real = [&query](const char *column) { return query.value(QLatin1String(column)).toDouble(); };
    const auto flag = [&query](const char *column) { return query.value(QLatin1String(column)).toBool(); };
    const auto time = [&query](const char *column) { return variantToEpochSeconds(query.value(QLatin1String(column))); };

    id = number("id");
    uuid = text("uuid");
    category_id = number("category_id");
    legal_entity_uuid = text("legal_entity_uuid");
    name = text("name");
    vat = text("vat");
    taxation = text("taxation");
    price = number("price");
    is_bulk = flag("is_bulk");
    is_active = flag("is_active");
    is_mod = flag("is_mod");
    is_free_price = flag("is_free_price");
    sort_position = number("sort_position");
    department_id = number("department_id");
    image = text("image");
    icon = text("icon");
    icon_color = text("icon_color");
    created_at = time("created_at");
    updated_at = time("updated_at");
    deleted_at = time("deleted_at");
    measurement = text("measurement");
    description = text("description");
    compound = text("compound");
    allergens = text("allergens");
    carbohydrate = real("carbohydrate");
    fat = real("fat");
    protein = real("protein");
    kilocalories = real("kilocalories");
    count = number("count");
    system_code = number("system_code");
    kkt_payment_object_id = number("kkt_payment_object_id");
    count_recipe = number("count_recipe");
    sale_specification = text("sale_specification");
    type = text("type");
    keg_quantity = real("keg_quantity");
    keg_used_quantity = real("keg_used_quantity");
    is_favorite = flag("is_favorite");
    is_stopped = flag("is_stopped");
    stopped_comment = text("stopped_comment");
    have_discount = flag("have_discount");
    have_rewards = flag("have_rewards");
    // The rewards view reads these columns without the quantities.
    if (query.record().contains(QStringLiteral("n_plus_one_quantities")))
        n_plus_one_quantities = quantities(query.value(QStringLiteral("n_plus_one_quantities")));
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

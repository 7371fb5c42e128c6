#include "models/entity/nomenclature.h"

#include "models/entity/sqlrowreader.h"

QString Nomenclature::tableName() const
{
    return QStringLiteral("nomenclature");
}

void Nomenclature::fromSqlQuery(const QSqlQuery& query)
{
    const SqlRowReader row(query);
    id = row.toInt(QStringLiteral("id"));
    uuid = row.toText(QStringLiteral("uuid"));
    category_id = row.toInt(QStringLiteral("category_id"));
    type = row.toText(QStringLiteral("type"));
    name = row.toText(QStringLiteral("name"));
    sale_specification = row.toText(QStringLiteral("sale_specification"));
    default_quantity_gross = row.toInt(QStringLiteral("default_quantity_gross"));
    default_quantity_net = row.toInt(QStringLiteral("default_quantity_net"));
    default_quantity = row.toInt(QStringLiteral("default_quantity"));
    default_quantity_writeoff = row.toInt(QStringLiteral("default_quantity_writeoff"));
    default_cold_percent = row.toInt(QStringLiteral("default_cold_percent"));
    default_hot_percent = row.toInt(QStringLiteral("default_hot_percent"));
    description = row.toText(QStringLiteral("description"));
    compound = row.toText(QStringLiteral("compound"));
    allergens = row.toText(QStringLiteral("allergens"));
    carbohydrate = row.toDouble(QStringLiteral("carbohydrate"));
    fat = row.toDouble(QStringLiteral("fat"));
    protein = row.toDouble(QStringLiteral("protein"));
    kilocalories = row.toDouble(QStringLiteral("kilocalories"));
    created_at = row.toDateTime(QStringLiteral("created_at"));
    updated_at = row.toDateTime(QStringLiteral("updated_at"));
    deleted_at = row.toDateTime(QStringLiteral("deleted_at"));
    image = row.toText(QStringLiteral("image"));
    measurement = row.toText(QStringLiteral("measurement"));
    measurement_code = row.toText(QStringLiteral("measurement_code"));
}

bool Nomenclature::isValid() const
{
    return id != 0;
}

bool Nomenclature::isKeg() const
{
    return sale_specification == QLatin1String("keg_alcohol") || sale_specification == QLatin1String("keg_non_alcohol");
}

bool Nomenclature::isAlcohol() const
{
    return sale_specification == QLatin1String("keg_alcohol") || isLightAlcohol() || isStrongAlcohol();
}

bool Nomenclature::isLightAlcohol() const
{
    return sale_specification == QLatin1String("light_alcohol");
}

bool Nomenclature::isStrongAlcohol() const
{
    return sale_specification == QLatin1String("strong_alcohol");
}

#include "models/entity/nomenclature.h"

#include <QSqlQuery>
#include <QSqlRecord>

QString Nomenclature::tableName() const
{
    return QStringLiteral("nomenclature");
}

void Nomenclature::fromSqlQuery(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    id = record.value(QStringLiteral("id")).toInt();
    uuid = record.value(QStringLiteral("uuid")).toString();
    name = record.value(QStringLiteral("name")).toString();
    type = record.value(QStringLiteral("type")).toString();
    sale_specification = record.value(QStringLiteral("sale_specification")).toString();
}

bool Nomenclature::isValid() const
{
    return id != 0 || !uuid.isEmpty();
}

bool Nomenclature::isKeg() const
{
    return sale_specification == QLatin1String("keg_alcohol") || sale_specification == QLatin1String("keg_non_alcohol");
}

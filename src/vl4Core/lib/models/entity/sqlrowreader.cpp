#include "models/entity/sqlrowreader.h"

#include "shared/datetimeutils.h"
#include "shared/epochseconds.h"

SqlRowReader::SqlRowReader(const QSqlQuery &query)
    : m_query(query)
    , m_record(query.record())
{
}

QVariant SqlRowReader::value(const QString &column) const
{
    const int index = m_record.indexOf(column);
    if (index < 0)
        return {};
    return m_query.value(index);
}

int SqlRowReader::toInt(const QString &column) const
{
    return value(column).toInt();
}

double SqlRowReader::toDouble(const QString &column) const
{
    return value(column).toDouble();
}

bool SqlRowReader::toBool(const QString &column) const
{
    return value(column).toBool();
}

QString SqlRowReader::toText(const QString &column) const
{
    return value(column).toString();
}

QByteArray SqlRowReader::toUtf8(const QString &column) const
{
    return value(column).toString().toUtf8();
}

QDateTime SqlRowReader::toDateTime(const QString &column) const
{
    const QVariant raw = value(column);
    if (raw.isNull())
        return {};
    return variantToDateTime(raw);
}

qint64 SqlRowReader::toEpochSeconds(const QString &column) const
{
    return variantToEpochSeconds(value(column));
}

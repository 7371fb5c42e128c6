/*
 * Reads the columns of a query's current row by name and converts them to plain types. Each typed
 * getter goes through value(), which finds the position either in a shared SqlColumns or in the
 * reader's own copy of the record. The reader holds the query by reference, so the query must
 * outlive it and stand on a row.
 */
#include "models/entity/sqlrowreader.h"

#include "shared/datetimeutils.h"
#include "shared/epochseconds.h"

SqlColumns::SqlColumns(const QSqlRecord &record)
    : m_record(record)
{
    m_indexes.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toCaseFolded();
        if (!m_indexes.contains(name)) // the first of equal names wins
            m_indexes.insert(name, i);
    }
}

int SqlColumns::indexOf(const QString &column) const
{
    // A dotted name may also match a column by its table, which only the record knows.
    if (column.contains(QLatin1Char('.')))
        return m_record.indexOf(column);
    // The name is folded as the constructor folded its keys, so "UUID" finds "uuid".
    return m_indexes.value(column.toCaseFolded(), -1);
}

SqlRowReader::SqlRowReader(const QSqlQuery &query)
    : m_query(query)
    , m_record(query.record())
{
}

// Only the address of the columns is kept, so they must outlive the reader; m_record stays empty
// here.
SqlRowReader::SqlRowReader(const QSqlQuery &query, const SqlColumns &columns)
    : m_query(query)
    , m_columns(&columns)
{
}

QVariant SqlRowReader::value(const QString &column) const
{
    const int index = m_columns ? m_columns->indexOf(column) : m_record.indexOf(column);
    // The invalid variant returned here converts to 0, false or empty text in the getters.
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
    // An absent or NULL value returns an unset date-time before any parsing.
    if (raw.isNull())
        return {};
    return variantToDateTime(raw);
}

qint64 SqlRowReader::toEpochSeconds(const QString &column) const
{
    return variantToEpochSeconds(value(column));
}

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The columns of one executed statement by name, found once for all of its rows. Answers as
// QSqlRecord::indexOf does: names compare without regard to case, the first of equal names wins,
// -1 for a column the statement lacks.
class SqlColumns
{
public:
    explicit SqlColumns(const QSqlRecord &record);

    int indexOf(const QString &column) const;

private:
    QSqlRecord m_record;
    QHash<QString, int> m_indexes;
};

// Column access for the records that map their columns by hand. A column the row
// lacks, or a NULL, reads as the empty value of the asked type (0, false, empty
// text, unset date-time); list queries add columns of their own, which are ignored.
class SqlRowReader
{
public:
    explicit SqlRowReader(const QSqlQuery &query);
    // Reads the current row of a statement whose columns were found once; a list of many rows
    // reads faster so than by looking every name up again in every row.
    SqlRowReader(const QSqlQuery &query, const SqlColumns &columns);

    int toInt(const QString &column) const;
    double toDouble(const QString &column) const;
    bool toBool(const QString &column) const;
    QString toText(const QString &column) const;
    QByteArray toUtf8(const QString &column) const;
    // Rows written before the move to ISO-8601 text hold seconds since the epoch.
    QDateTime toDateTime(const QString &column) const;
    // The same times as seconds since the epoch, 0 for none (the views hand them on so).
    qint64 toEpochSeconds(const QString &column) const;

private:
    QVariant value(const QString &column) const;

    const QSqlQuery &m_query;
    QSqlRecord m_record;
    const SqlColumns *m_columns = nullptr;
};

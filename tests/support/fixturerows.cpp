/*
 * Writes rows and runs statements for test databases, turning SQL errors into a warning and a
 * false result. insertRow() asks SQLite's own table description which required columns a row lacks
 * and fills them, so a fixture can name just the values it cares about; merged() lets it keep such
 * values as shared defaults.
 */
#include "fixturerows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace TestSupport {

bool insertRow(const QSqlDatabase &db, const QString &table, const QVariantMap &given, const QString &neutralTime)
{
    QVariantMap values = given;
    QSqlQuery columns(db);
    // SQLite reports a default as its SQL text, so an explicit DEFAULT NULL appears as the word
    // NULL and is as good as none.
    columns.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) WHERE \"notnull\" = 1 AND (dflt_value IS NULL OR upper(dflt_value) = 'NULL')"));
    columns.addBindValue(table);
    columns.exec();
    while (columns.next()) {
        const QString column = columns.value(0).toString();
        if (values.contains(column) && !values.value(column).isNull())
            continue;
        // The name is judged before the type, so a TEXT column created_at gets the time and not
        // empty text.
        if (column.endsWith(QLatin1String("_at")))
            values.insert(column, neutralTime);
        else if (columns.value(1).toString().contains(QLatin1String("TEXT"), Qt::CaseInsensitive))
            values.insert(column, QStringLiteral(""));
        else
            values.insert(column, 0);
    }
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                           .arg(table, values.keys().join(u','), marks.join(u',')))) {
        qWarning("prepare insert into %s: %s", qPrintable(table), qPrintable(query.lastError().text()));
        return false;
    }
    // QMap hands out keys and values in the same key order, so each value meets its own column.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning("insert into %s: %s", qPrintable(table), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

bool execSql(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

bool execAll(const QSqlDatabase &db, const QStringList &statements)
{
    // No transaction is opened here, so a failure does not undo the statements before it.
    for (const QString &sql : statements) {
        if (!execSql(db, sql))
            return false;
    }
    return true;
}

QVariantMap merged(QVariantMap defaults, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        defaults.insert(it.key(), it.value());
    return defaults;
}

} // namespace TestSupport

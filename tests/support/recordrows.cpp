/*
 * Keeps one SQLite connection, opened on a file in the object's temporary folder, and finds it
 * again by name for every query, ending the test program through qFatal when opening or a
 * statement fails.
 */
#include "recordrows.h"

#include <QSqlError>
#include <QTest>
#include <QUuid>

namespace TestSupport {

RecordRows::RecordRows()
    : m_connection(QStringLiteral("record_rows_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_dir.filePath(QStringLiteral("point.db")));
    if (!db.open())
        qFatal("cannot open the test database: %s", qPrintable(db.lastError().text()));
}

RecordRows::~RecordRows()
{
    // The handle is a temporary that is gone by the next line, since removeDatabase() expects no
    // handle to be left in use. The folder outlives this body, so the file is closed before it is
    // deleted.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase RecordRows::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlQuery RecordRows::firstRow(const QString &sql) const
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        qFatal("query failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    if (!query.next())
        qFatal("query has no row: %s", qPrintable(sql));
    return query;
}

void RecordRows::exec(const QString &sql) const
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        qFatal("statement failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

} // namespace TestSupport

#pragma once

#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

namespace LocalSync {

// What the live database says about one table.
struct TableSchema
{
    // "uuid", "key" or "id", whichever comes first among the table's single-column unique keys;
    // empty when none of them is one.
    QString keyColumn;
    // Empty when there is no such table.
    QSet<QString> columns;
};

// The table's schema, read once per table from the database and kept for the process. The name is
// only ever bound as a value, so a name that came from a peer can select nothing but its own schema.
TableSchema tableSchema(const QSqlDatabase &db, const QString &table);

// Forgets every schema read so far.
void clearSchemaCache();

// Forgets the schemas read so far when the database behind the connection is not the one they were
// read from: another file, or the same file reopened after it was recreated or its schema changed.
void checkSchemaCache(const QSqlDatabase &db);

// Whether the terminal user already holds another live device in the table (a kkt or a printer) with
// the incoming row's name (trimmed, any letter case) or its legal entity.
bool isDeviceTaken(const QSqlDatabase &db, const QString &table, const TableSchema &schema,
                   const QJsonObject &row, int terminalUserId);

} // namespace LocalSync

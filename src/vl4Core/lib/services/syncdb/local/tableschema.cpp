/*
 * Reads a table's columns and key column from SQLite and keeps them in one cache shared by the
 * whole process. tableSchema() does not check whether its entries are still current, so
 * checkSchemaCache() has to run first whenever the database or its schema may have changed. The
 * mutex guards the cache only and is not held while SQL runs.
 */
#include "services/syncdb/local/tableschema.h"

#include "services/syncdb/local/journalsql.h"
#include "shared/validation.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>
#include <QStringList>

namespace LocalSync {

namespace {

struct SchemaCache
{
    QMutex mutex;
    QHash<QString, TableSchema> schemas;
    // The database the schemas were read from: its file and its schema cookie.
    QString databaseName;
    qint64 schemaVersion = -1;
};

SchemaCache &schemaCache()
{
    static SchemaCache cache;
    return cache;
}

// Columns that are unique on their own. An INTEGER PRIMARY KEY has no index in SQLite, so it does
// not show up here without a separate unique index.
QStringList singleColumnUniqueKeys(const QSqlDatabase &db, const QString &table)
{
    QStringList uniqueIndexes;
    QSqlQuery indexes = runStatement(db, QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1"),
                                     {table});
    while (indexes.next())
        uniqueIndexes << indexes.value(0).toString();

    QStringList keys;
    for (const QString &index : uniqueIndexes) {
        QSqlQuery info = runStatement(db, QStringLiteral("SELECT name FROM pragma_index_info(?)"), {index});
        QStringList indexColumns;
        while (info.next())
            indexColumns << info.value(0).toString();
        // In an index over several columns no single one identifies a row.
        if (indexColumns.size() == 1)
            keys << indexColumns.first();
    }
    return keys;
}

} // namespace

TableSchema tableSchema(const QSqlDatabase &db, const QString &table)
{
    SchemaCache &cache = schemaCache();
    {
        // The block releases the lock before the queries. Two threads may then read the same table
        // at once, and the later insert replaces the earlier.
        QMutexLocker locker(&cache.mutex);
        const auto it = cache.schemas.constFind(table);
        if (it != cache.schemas.constEnd())
            return it.value();
    }

    TableSchema schema;
    QSqlQuery columns = runStatement(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (columns.next())
        schema.columns.insert(columns.value(0).toString());
    // No columns means no such table. This is not cached, so a table created later is found.
    if (schema.columns.isEmpty())
        return schema;

    const QStringList keys = singleColumnUniqueKeys(db, table);
    // In order of preference: a table with both "uuid" and "id" unique is keyed by "uuid".
    for (const QString &candidate : {QStringLiteral("uuid"), QStringLiteral("key"), QStringLiteral("id")}) {
        if (keys.contains(candidate)) {
            schema.keyColumn = candidate;
            break;
        }
    }

    QMutexLocker locker(&cache.mutex);
    cache.schemas.insert(table, schema);
    return schema;
}

void clearSchemaCache()
{
    SchemaCache &cache = schemaCache();
    QMutexLocker locker(&cache.mutex);
    cache.schemas.clear();
    cache.databaseName.clear();
    cache.schemaVersion = -1;
}

void checkSchemaCache(const QSqlDatabase &db)
{
    // Read before every batch: kept prepared.
    JournalStatements statements(db);
    QSqlQuery &cookie = statements.run(QStringLiteral("PRAGMA schema_version"));
    const qint64 version = cookie.next() ? cookie.value(0).toLongLong() : -1;

    SchemaCache &cache = schemaCache();
    QMutexLocker locker(&cache.mutex);
    // SQLite changes the cookie with each schema change. The file name is compared too, as two
    // databases can have equal cookies.
    if (cache.databaseName == db.databaseName() && cache.schemaVersion == version)
        return;
    cache.schemas.clear();
    cache.databaseName = db.databaseName();
    cache.schemaVersion = version;
}

// True when another undeleted row of the table, held by the same terminal, has the row's name or
// legal entity. The table and key column go into the SQL as text, so they must come from the
// schema.
bool isDeviceTaken(const QSqlDatabase &db, const QString &table, const TableSchema &schema,
                   const QJsonObject &row, int terminalUserId)
{
    const QString name = row.value(QStringLiteral("name")).toString().trimmed();
    const bool hasLegalEntity = schema.columns.contains(QStringLiteral("legal_entity_id"));
    // 0 stands for no legal entity, whether the column or the value is absent, and is never
    // compared; otherwise two devices without one would clash.
    const qint64 legalEntity =
        hasLegalEntity ? row.value(QStringLiteral("legal_entity_id")).toVariant().toLongLong() : 0;

    // Leaves out the row itself, so an update does not collide with its own stored version.
    QSqlQuery held = runStatement(
        db,
        QStringLiteral("SELECT * FROM `%1` WHERE terminal_user_id = ? AND deleted_at IS NULL AND `%2` != ?")
            .arg(table, schema.keyColumn),
        {terminalUserId, jsonToSqlValue(row.value(schema.keyColumn))});
    while (held.next()) {
        const QJsonObject stored = rowToJson(held);
        if (!name.isEmpty() && equalTrimmed(name, stored.value(QStringLiteral("name")).toString()))
            return true;
        if (legalEntity != 0
            && legalEntity == stored.value(QStringLiteral("legal_entity_id")).toVariant().toLongLong())
            return true;
    }
    return false;
}

} // namespace LocalSync

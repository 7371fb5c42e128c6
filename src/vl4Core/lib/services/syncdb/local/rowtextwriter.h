#pragma once

#include "services/syncdb/local/tableschema.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <string_view>
#include <unordered_map>

struct sqlite3_stmt;

namespace LocalSync {

// Writes new rows of a hub's snapshot straight from the JSON text they travelled in, without reading
// them into objects first: a new terminal receives every row of the point this way. A row goes in as
// the journal's merge writes a new row (the table's defaults, then the row's columns of the table,
// each value bound as jsonToSqlValue binds it), or not at all when its key is already in the table.
//
// Works on the connection of one batch, inside its transaction; its statements end with it.
class RowTextWriter
{
public:
    explicit RowTextWriter(const QSqlDatabase &db);
    ~RowTextWriter();

    RowTextWriter(const RowTextWriter &) = delete;
    RowTextWriter &operator=(const RowTextWriter &) = delete;

    // Inserts the row when no row of the table has its key. False, with nothing written, when the key
    // is already there or the text holds what only QJsonDocument reads (or no key): the caller then
    // merges the row the usual way. Throws DBException when the insert itself fails.
    bool insertNew(const QString &table, const TableSchema &schema, QByteArrayView rowText);

private:
    struct Table;
    Table *tableFor(const QString &table, const TableSchema &schema);
    sqlite3_stmt *insertFor(Table &table, QByteArrayView columnsSet);
    sqlite3_stmt *prepareInsert(const Table &table, const QByteArray &columnsSet);

    QSqlDatabase m_db;
    QHash<QString, std::shared_ptr<Table>> m_tables;
};

} // namespace LocalSync

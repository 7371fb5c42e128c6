#include "services/syncdb/local/rowtextwriter.h"

#include "services/syncdb/local/journalsql.h"
#include "services/syncdb/local/journalstatements.h"
#include "services/syncdb/local/jsontext.h"
#include "services/syncdb/local/synctables.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbtuning.h"

#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>

namespace LocalSync {

// What a table's rows need, found on its first row of the batch.
struct RowTextWriter::Table
{
    // The table's columns in the order of their names, as the merge orders a new row's columns.
    QStringList columns;
    QList<QByteArray> columnTexts;
    std::unordered_map<std::string_view, int> byText;
    int keyIndex = -1;
    // Per column: whether a new row takes a default for it, and the default as it is bound.
    QList<bool> hasDefault;
    QVariantList defaults;
    // The keys of the previous row by their place: rows of a table carry the same keys in the same order.
    QList<QPair<QByteArray, int>> lastKeys;
    // Inserts by the columns they set (one byte per column), and the one the previous row took.
    QHash<QByteArray, sqlite3_stmt *> inserts;
    QPair<QByteArray, sqlite3_stmt *> lastInsert;
    QString name;

    int columnOf(QByteArrayView key, qsizetype place)
    {
        if (place < lastKeys.size() && lastKeys.at(place).first == key)
            return lastKeys.at(place).second;
        const auto found = byText.find(std::string_view(key.data(), size_t(key.size())));
        const int column = found == byText.end() ? -1 : found->second;
        if (place < lastKeys.size())
            lastKeys[place] = {key.toByteArray(), column};
        else if (place == lastKeys.size())
            lastKeys.append({key.toByteArray(), column});
        return column;
    }
};

namespace {

// A scalar of the row's text bound as jsonToSqlValue and the Qt driver bind its value read by
// QJsonDocument: flags as 1/0, whole numbers as integers where bindsWholeAsInteger says so, other numbers
// as reals, texts as text (here in UTF-8, the same characters the driver hands over in UTF-16), null as
// NULL.
int bindScalar(sqlite3_stmt *statement, int index, const JsonText::Scalar &value, const char *text, qsizetype size)
{
    switch (value.kind) {
    case JsonText::Scalar::Kind::Null:
        return sqlite3_bind_null(statement, index);
    case JsonText::Scalar::Kind::True:
        return sqlite3_bind_int64(statement, index, 1);
    case JsonText::Scalar::Kind::False:
        return sqlite3_bind_int64(statement, index, 0);
    case JsonText::Scalar::Kind::Number: {
        qint64 whole = 0;
        if (JsonText::wholeNumberValue(value.text, &whole) && bindsWholeAsInteger(whole))
            return sqlite3_bind_int64(statement, index, whole);
        return sqlite3_bind_double(statement, index, JsonText::numberValue(value.text));
    }
    case JsonText::Scalar::Kind::String:
        // An empty text is text, not NULL: never a null pointer.
        return sqlite3_bind_text(statement, index, size > 0 ? text : "", int(size), SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
}

} // namespace

RowTextWriter::RowTextWriter(const QSqlDatabase &db)
    : m_db(db)
{
}

RowTextWriter::~RowTextWriter()
{
    for (const auto &table : std::as_const(m_tables)) {
        for (sqlite3_stmt *statement : std::as_const(table->inserts))
            sqlite3_finalize(statement);
    }
}

RowTextWriter::Table *RowTextWriter::tableFor(const QString &name, const TableSchema &schema)
{
    const auto found = m_tables.constFind(name);
    if (found != m_tables.constEnd())
        return found->get();
    auto table = std::make_shared<Table>();
    table->name = name;
    table->columns = schema.columns.values();
    std::sort(table->columns.begin(), table->columns.end());
    const QJsonObject defaults = newRowDefaults(name);
    for (const QString &column : std::as_const(table->columns)) {
        table->columnTexts.append(column.toUtf8());
        table->hasDefault.append(defaults.contains(column));
        table->defaults.append(jsonToSqlValue(defaults.value(column)));
    }
    for (int i = 0; i < table->columnTexts.size(); ++i) {
        const QByteArray &text = table->columnTexts.at(i);
        table->byText.emplace(std::string_view(text.constData(), size_t(text.size())), i);
    }
    table->keyIndex = int(table->columns.indexOf(schema.keyColumn));
    m_tables.insert(name, table);
    return table.get();
}

sqlite3_stmt *RowTextWriter::insertFor(Table &table, QByteArrayView columnsSet)
{
    // Rows of a table mostly set the same columns: the previous row's statement first.
    if (table.lastInsert.first == columnsSet)
        return table.lastInsert.second;
    const QByteArray key = columnsSet.toByteArray();
    auto found = table.inserts.constFind(key);
    if (found == table.inserts.constEnd())
        found = table.inserts.insert(key, prepareInsert(table, key));
    table.lastInsert = {key, found.value()};
    return found.value();
}

sqlite3_stmt *RowTextWriter::prepareInsert(const Table &table, const QByteArray &columnsSet)
{
    QString columns;
    QString marks;
    for (int i = 0; i < table.columns.size(); ++i) {
        if (!columnsSet.at(i))
            continue;
        if (!columns.isEmpty()) {
            columns += QLatin1String(", ");
            marks += QLatin1String(", ");
        }
        columns += QLatin1Char('`') + table.columns.at(i) + QLatin1Char('`');
        marks += QLatin1Char('?');
    }
    // A key already in the table is left for the merge, which the caller runs when nothing was inserted.
    const QByteArray sql = QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3) ON CONFLICT(`%4`) DO NOTHING")
                               .arg(table.name, columns, marks, table.columns.at(table.keyIndex))
                               .toUtf8();
    sqlite3_stmt *statement = nullptr;
    sqlite3 *handle = DbTuning::handle(m_db);
    if (!handle || sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        // A table whose key takes no such insert (a partial unique index, say) is merged as before.
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return statement;
}

bool RowTextWriter::insertNew(const QString &tableName, const TableSchema &schema, QByteArrayView rowText)
{
    if (schema.keyColumn.isEmpty())
        return false;
    Table &table = *tableFor(tableName, schema);
    if (table.keyIndex < 0)
        return false;

    const qsizetype count = table.columns.size();
    QVarLengthArray<JsonText::Scalar, 64> values(count);
    QVarLengthArray<char, 64> columnsSet(count, '\0');
    qsizetype place = 0;
    const bool read = JsonText::readFlatObject(rowText, [&](QByteArrayView key, const JsonText::Scalar &value) {
        const int column = table.columnOf(key, place++);
        // A key that is no column of the table is left out, as the merge leaves it out.
        if (column < 0)
            return true;
        // Of a repeated key QJsonDocument keeps the last: such a row is left to it.
        if (columnsSet[column])
            return false;
        columnsSet[column] = 1;
        values[column] = value;
        return true;
    });
    if (!read || !columnsSet[table.keyIndex] || values[table.keyIndex].kind == JsonText::Scalar::Kind::Null)
        return false;

    // The texts written with escapes, resolved into one buffer before any of them is bound.
    QByteArray unescaped;
    QVarLengthArray<QPair<qsizetype, qsizetype>, 64> unescapedAt(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (columnsSet[i] && values[i].escaped) {
            const qsizetype at = unescaped.size();
            JsonText::unescape(values[i].text, unescaped);
            unescapedAt[i] = {at, unescaped.size() - at};
        }
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (!columnsSet[i] && table.hasDefault.at(i))
            columnsSet[i] = 2;
    }
    // The statement's key is which columns it sets, a default or a value.
    QVarLengthArray<char, 64> statementKey(count);
    for (qsizetype i = 0; i < count; ++i)
        statementKey[i] = columnsSet[i] ? 1 : 0;
    sqlite3_stmt *statement = insertFor(table, QByteArrayView(statementKey.constData(), count));
    if (!statement)
        return false;

    sqlite3 *handle = sqlite3_db_handle(statement);
    int index = 1;
    for (qsizetype i = 0; i < count; ++i) {
        if (!columnsSet[i])
            continue;
        int bound = SQLITE_OK;
        if (columnsSet[i] == 2) {
            bound = bindQueryValue(statement, index, table.defaults.at(i));
        } else {
            const JsonText::Scalar &value = values[i];
            if (value.escaped)
                bound = bindScalar(statement, index, value, unescaped.constData() + unescapedAt[i].first,
                                   unescapedAt[i].second);
            else
                bound = bindScalar(statement, index, value, value.text.data(), value.text.size());
        }
        if (bound != SQLITE_OK) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            throw DBException(sqliteError(handle, "Unable to bind parameters", QSqlError::StatementError, bound));
        }
        ++index;
    }
    const int stepped = sqlite3_step(statement);
    const bool failed = stepped != SQLITE_DONE;
    const QSqlError error = failed ? sqliteError(handle, "Unable to fetch row", QSqlError::ConnectionError, stepped)
                                   : QSqlError();
    const bool inserted = !failed && sqlite3_changes(handle) > 0;
    // Every parameter is bound anew before the statement runs again, so the texts bound without copies
    // are never read after this row.
    sqlite3_reset(statement);
    if (failed)
        throw DBException(error);
    return inserted;
}

} // namespace LocalSync

#include "services/syncdb/local/syncjournal.h"

#include "logic/shiftlogic.h"
#include "models/entity/shift.h"
#include "models/entity/user.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/syncdb/local/journalsql.h"
#include "services/syncdb/local/journalstatements.h"
#include "services/syncdb/local/rowtextwriter.h"
#include "services/syncdb/local/tablerowtexts.h"
#include "services/syncdb/local/syncmessages.h"
#include "services/syncdb/local/synctables.h"
#include "services/syncdb/local/tableschema.h"
#include "shared/alivecontinuation.h"
#include "shared/datetimeutils.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/pooltask.h"
#include "shared/quoting.h"
#include "shared/sql/dbconnections.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QException>
#include <QHash>
#include <QJsonDocument>
#include <QMetaObject>
#include <QPointer>
#include <QPromise>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace LocalSync {

namespace {

const QString SourceFile = QStringLiteral("vl4Core/lib/services/syncdb/local/syncjournal");
const QString kPositionKey = QStringLiteral("local-sync-position");
const QString kBackendOrigin = QStringLiteral("backend");

// Outdated tasks are failed instead of started: a print job after 15 s, a fiscal command after a minute.
constexpr qint64 kPrinterTaskOutdatedMs = 15000;
constexpr qint64 kTaskOutdatedMs = 60000;

QString journalTr(const char *text)
{
    return QCoreApplication::translate("LocalSync::SyncJournal", text);
}

using Quoting::debugQuoted;

// A warning of a change applied together with others: written once the changes it went with are kept,
// forgotten when they are applied again one by one (which writes it anew).
struct HeldLog
{
    QString text;
    const char *function;
    int line;
};
using HeldLogs = QList<HeldLog>;

void logWarning(const QString &text, const char *function, int line, HeldLogs *held = nullptr)
{
    if (held)
        held->append({text, function, line});
    else
        writeLog(text, SourceFile, QLatin1String(function), line, LogLevel::Warning);
}

// The signal that a change applied together with others in a slice failed: the slice is applied again
// change by change. No AppException, so that nothing but the slice loop catches it.
struct SliceFailed
{
};

// Changes applied together under one savepoint, before a failure makes them go one by one.
constexpr qsizetype kApplySliceChanges = 500;

QString isoText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

// A stored or incoming time in seconds since the epoch: ISO text, else a number of seconds; 0 when empty.
qint64 timeValue(const QJsonValue &value)
{
    if (value.isDouble())
        return qint64(value.toDouble());
    const QString text = value.toString();
    if (text.isEmpty())
        return 0;
    const QDateTime parsed = parseDateTime(text);
    if (parsed.isValid())
        return parsed.toSecsSinceEpoch();
    return qint64(text.toDouble());
}

bool isTimeSet(const QJsonValue &value)
{
    return timeValue(value) != 0;
}

bool isShiftOpen(const QJsonObject &row)
{
    return !isTimeSet(row.value(QStringLiteral("closed_at"))) && isTimeSet(row.value(QStringLiteral("created_at")));
}

QString textOf(const QJsonValue &value)
{
    return jsonToSqlValue(value).toString();
}

int userIdOf(const QJsonValue &value)
{
    return value.isDouble() ? value.toInt() : -1;
}

bool sameValue(const QJsonValue &first, const QJsonValue &second)
{
    const QVariant a = jsonToSqlValue(first);
    const QVariant b = jsonToSqlValue(second);
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    if (first.isDouble()) {
        // Ids past 2^53 that differ by less than a double's step there are still different ids.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() == b.toLongLong();
        bool ok = false;
        const double number = b.toDouble(&ok);
        return ok && number == a.toDouble();
    }
    return a.toString() == b.toString();
}

bool deviceInsertAllowed(Source source, const Change &change)
{
    switch (source) {
    case Source::HubSnapshot:
    case Source::CloudUpdate:
    case Source::CloudInitial:
        return true;
    case Source::HubFeed:
        return change.origin == kBackendOrigin;
    case Source::PeerPush:
        break;
    }
    return false;
}

bool isCloudSource(Source source)
{
    return source == Source::CloudUpdate || source == Source::CloudInitial;
}

QJsonObject parseBody(const QVariant &text)
{
    return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

// What this terminal's journal says about one entity.
struct PendingColumns
{
    // Columns the incoming change must not overwrite: this terminal's edits not yet delivered.
    QSet<QString> protectedColumns;
    // Column to the value this terminal itself last synchronised to the cloud.
    QJsonObject syncedValues;
    // Every column named in a journal row of the entity.
    QSet<QString> touchedColumns;
};

PendingColumns pendingColumns(JournalStatements &statements, Source source, const QString &entityId)
{
    PendingColumns pending;
    // The hub never holds a pushed change back.
    if (entityId.isEmpty() || source == Source::PeerPush)
        return pending;

    if (source == Source::HubFeed || source == Source::HubSnapshot) {
        QSqlQuery &rows = statements.run(QStringLiteral("SELECT body FROM sync WHERE entity_uuid = ? AND origin IS NULL "
                                                        "AND is_sync = 0 AND master_seq IS NULL"),
                                         {entityId});
        while (rows.next()) {
            const QJsonObject body = parseBody(rows.value(0));
            for (auto it = body.constBegin(); it != body.constEnd(); ++it)
                pending.protectedColumns.insert(it.key());
        }
        return pending;
    }

    QSqlQuery &rows = statements.run(QStringLiteral("SELECT body, is_sync, origin, master_seq IS NULL AND upload_error IS NULL "
                                                    "FROM sync WHERE entity_uuid = ? ORDER BY id"),
                                     {entityId});
    while (rows.next()) {
        const QJsonObject body = parseBody(rows.value(0));
        const int isSync = rows.value(1).toInt();
        const bool fromCloud = !rows.isNull(2) && rows.value(2).toString() == kBackendOrigin;
        const bool settledHere = rows.value(3).toInt() != 0;
        for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
            pending.touchedColumns.insert(it.key());
            if (!fromCloud && isSync == 0)
                pending.protectedColumns.insert(it.key());
            else if (!fromCloud && isSync != 0 && settledHere)
                pending.syncedValues.insert(it.key(), it.value());
            else
                pending.syncedValues.remove(it.key());
        }
    }
    return pending;
}

// A cloud copy of values this terminal synchronised itself: every data column it carries was journaled
// here.
bool isOwnEcho(const PendingColumns &pending, const QJsonObject &incoming, const TableSchema &schema)
{
    if (pending.syncedValues.isEmpty())
        return false;
    for (auto it = incoming.constBegin(); it != incoming.constEnd(); ++it) {
        const QString &name = it.key();
        if (name == schema.keyColumn || name == QLatin1String("updated_at") || name == QLatin1String("updated_by")
            || !schema.columns.contains(name))
            continue;
        if (!pending.touchedColumns.contains(name))
            return false;
    }
    return true;
}

using NamedValue = QPair<QString, QJsonValue>;

// The texts of the statements that read one table's row by its key.
struct RowStatements
{
    QString exists;
    QString current;
};

// Built once per table and key column on the thread that applies (rows of a snapshot repeat them).
const RowStatements &rowStatements(const QString &table, const QString &keyColumn)
{
    thread_local QHash<QString, RowStatements> built;
    const QString id = table + QLatin1Char('\n') + keyColumn;
    auto found = built.find(id);
    if (found == built.end()) {
        RowStatements texts;
        texts.exists = QStringLiteral("SELECT 1 FROM `%1` WHERE `%2` = ?").arg(table, keyColumn);
        texts.current = QStringLiteral("SELECT * FROM `%1` WHERE `%2` = ?").arg(table, keyColumn);
        found = built.insert(id, texts);
    }
    return found.value();
}

// The insert of a new row with these columns. Rows of one table carry the same columns, so the text
// of the previous row of the table is used again while its columns are the same.
QString insertStatement(const QString &table, const QStringList &names)
{
    struct Insert
    {
        QStringList names;
        QString sql;
    };
    thread_local QHash<QString, Insert> last;
    Insert &insert = last[table];
    if (insert.sql.isEmpty() || insert.names != names) {
        QString columns;
        QString marks;
        for (const QString &name : names) {
            if (!columns.isEmpty()) {
                columns += QLatin1String(", ");
                marks += QLatin1String(", ");
            }
            columns += QLatin1Char('`') + name + QLatin1Char('`');
            marks += QLatin1Char('?');
        }
        insert.names = names;
        insert.sql = QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)").arg(table, columns, marks);
    }
    return insert.sql;
}

// Whether applyRow reads a new row of the table as a whole after writing it: shifts, items, tasks, and
// orders numbered by a push or by the cloud.
bool newRowRead(const QString &table, Source source)
{
    return table == QLatin1String("shift") || table == QLatin1String("receipt_item") || isTaskTable(table)
           || (table == QLatin1String("order") && (source == Source::PeerPush || source == Source::CloudUpdate));
}

// Merges one change into its table column by column and returns the difference to record for the
// cloud (empty when nothing is to be recorded).
QJsonObject applyRow(JournalStatements &statements, const Change &change, const TableSchema &schema,
                     const QString &entityId, Source source, const ApplyContext &context, ApplyResult &result,
                     HeldLogs *heldLogs)
{
    const QString &table = change.table;
    const QString &keyColumn = schema.keyColumn;
    const QJsonValue key = change.body.value(keyColumn);

    // Most rows of a snapshot are new here: their absence is found without reading every column.
    const QVariant keyValue = jsonToSqlValue(key);
    const RowStatements &texts = rowStatements(table, keyColumn);
    bool exists = statements.execute(texts.exists, {keyValue});
    QJsonObject currentRow;
    if (exists) {
        QSqlQuery &current = statements.run(texts.current, {keyValue});
        exists = current.next();
        if (exists)
            currentRow = rowToJson(current);
    }

    // Menu rows come only with snapshots and downloads.
    if (!exists && isMenuTable(table) && (source == Source::PeerPush || source == Source::HubFeed))
        return {};

    QJsonObject incoming = change.body;

    if (table == QLatin1String("kkt") || table == QLatin1String("printer")) {
        const QString deletedAt = QStringLiteral("deleted_at");
        if (!exists && !incoming.contains(QStringLiteral("type")))
            return {};
        const bool deletedHere = exists && isTimeSet(currentRow.value(deletedAt));
        if (source == Source::PeerPush && deletedHere && incoming.contains(deletedAt)
            && !isTimeSet(incoming.value(deletedAt)))
            throw TextException(journalTr("Устройство уже удалено"), QString());

        const int owner = userIdOf(exists ? currentRow.value(QStringLiteral("terminal_user_id"))
                                          : incoming.value(QStringLiteral("terminal_user_id")));
        if (owner >= 0 && owner == context.ownUserId) {
            // Of its own devices this terminal takes over their first appearance and a deletion.
            if (!exists) {
                if (!deviceInsertAllowed(source, change))
                    return {};
                if (!isTimeSet(incoming.value(deletedAt))
                    && isDeviceTaken(statements.database(), table, schema, incoming, context.ownUserId)) {
                    logWarning(QStringLiteral("[SYNC][JOURNAL] op=apply status=skip table=") + debugQuoted(table)
                                   + QStringLiteral(" entity=") + debugQuoted(entityId)
                                   + QStringLiteral(" reason=device-taken"),
                               "applyRow", __LINE__, heldLogs);
                    return {};
                }
            } else {
                if (deletedHere || !incoming.contains(deletedAt) || !isTimeSet(incoming.value(deletedAt)))
                    return {};
                incoming = QJsonObject{{keyColumn, key}, {deletedAt, incoming.value(deletedAt)}};
            }
        }
    }

    // A task's status never goes back.
    if (isTaskTable(table) && exists && incoming.contains(QStringLiteral("status"))
        && taskStatusRank(currentRow.value(QStringLiteral("status")).toString())
               > taskStatusRank(incoming.value(QStringLiteral("status")).toString()))
        return {};

    const PendingColumns pending = exists ? pendingColumns(statements, source, entityId) : PendingColumns();
    const bool echo = isOwnEcho(pending, incoming, schema);

    // A new row: the table's defaults, its key and the incoming columns, by column name. The JSON
    // object of it is built only where one of the checks below reads it.
    QList<NamedValue> newRow;
    if (!exists) {
        const QJsonObject defaults = newRowDefaults(table);
        newRow.reserve(defaults.size() + incoming.size() + 1);
        for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
            if (schema.columns.contains(it.key()))
                newRow.append({it.key(), it.value()});
        }
        newRow.append({keyColumn, key});
    }
    QJsonObject merged = currentRow;

    QStringList changedColumns;
    // Only changes from the cloud are recorded with their difference.
    const bool cloud = isCloudSource(source);
    QJsonObject difference;
    for (auto it = incoming.constBegin(); it != incoming.constEnd(); ++it) {
        const QString name = it.key();
        const QJsonValue value = it.value();
        if (name == keyColumn || !schema.columns.contains(name) || pending.protectedColumns.contains(name))
            continue;
        if (echo && pending.syncedValues.contains(name) && sameValue(pending.syncedValues.value(name), value))
            continue;
        if (exists && sameValue(currentRow.value(name), value))
            continue;
        changedColumns << name;
        if (exists)
            merged.insert(name, value);
        else
            newRow.append({name, value});
        if (cloud && name != QLatin1String("updated_at") && name != QLatin1String("updated_by"))
            difference.insert(name, value);
    }

    if (!exists) {
        // A later value of a column replaces an earlier one (an incoming value its default).
        std::stable_sort(newRow.begin(), newRow.end(),
                         [](const NamedValue &a, const NamedValue &b) { return a.first < b.first; });
        QStringList names;
        QVariantList values;
        names.reserve(newRow.size());
        values.reserve(newRow.size());
        for (qsizetype i = 0; i < newRow.size(); ++i) {
            if (i + 1 < newRow.size() && newRow.at(i + 1).first == newRow.at(i).first)
                continue;
            names.append(newRow.at(i).first);
            values.append(jsonToSqlValue(newRow.at(i).second));
        }
        statements.execute(insertStatement(table, names), values);
        if (newRowRead(table, source)) {
            for (qsizetype i = 0; i < newRow.size(); ++i)
                merged.insert(newRow.at(i).first, newRow.at(i).second);
        }
    } else {
        if (changedColumns.isEmpty())
            return {};
        QStringList assignments;
        QVariantList values;
        for (const QString &name : std::as_const(changedColumns)) {
            assignments << QStringLiteral("`%1` = ?").arg(name);
            values << jsonToSqlValue(merged.value(name));
        }
        values << jsonToSqlValue(key);
        statements.run(QStringLiteral("UPDATE `%1` SET %2 WHERE `%3` = ?")
                           .arg(table, assignments.join(QStringLiteral(", ")), keyColumn),
                       values);
    }

    result.changedTables.insert(table);
    if (table == QLatin1String("order")) {
        result.orderChanged = true;
        if (source == Source::PeerPush || source == Source::CloudUpdate) {
            const QString number = textOf(merged.value(QStringLiteral("number")));
            const QString before = exists ? textOf(currentRow.value(QStringLiteral("number"))) : QString();
            if (!number.isEmpty() && number != before) {
                Order order;
                order.fromJson(merged);
                result.numberedOrders << order;
            }
        }
    } else if (table == QLatin1String("shift")) {
        result.shiftChanged = true;
        if (textOf(merged.value(QStringLiteral("type"))) == QLatin1String("general")) {
            const bool wasOpen = exists && isShiftOpen(currentRow);
            const bool isOpen = isShiftOpen(merged);
            if (isOpen && !wasOpen)
                result.generalShiftOpened = true;
            if (wasOpen && !isOpen)
                result.generalShiftClosed = true;
        }
    } else if (table == QLatin1String("receipt_item") && context.kitchen
               && jsonToSqlValue(merged.value(QStringLiteral("in_work"))).toLongLong() != 0
               && (!exists || jsonToSqlValue(currentRow.value(QStringLiteral("in_work"))).toLongLong() == 0)) {
        result.itemInWork = true;
    } else if (isTaskTable(table) && !exists && textOf(merged.value(QStringLiteral("status"))) == QLatin1String("new")
               && userIdOf(merged.value(QStringLiteral("terminal_user_id"))) == context.ownUserId) {
        if (table == QLatin1String("kkt_task")) {
            KktTask task;
            task.fromJson(merged);
            result.kktTasks << task;
        } else {
            PrinterTask task;
            task.fromJson(merged);
            result.printerTasks << task;
        }
    }

    if (difference.isEmpty() || (source == Source::CloudInitial && !exists))
        return {};
    difference.insert(keyColumn, key);
    if (incoming.contains(QStringLiteral("updated_at")))
        difference.insert(QStringLiteral("updated_at"), incoming.value(QStringLiteral("updated_at")));
    return difference;
}

// Only the row's identity and times, no value of its own.
bool onlyBookkeeping(const QJsonObject &body, const QString &keyColumn)
{
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        const QString &name = it.key();
        if (name != keyColumn && name != QLatin1String("uuid") && name != QLatin1String("created_at")
            && name != QLatin1String("updated_at") && name != QLatin1String("updated_by"))
            return false;
    }
    return true;
}

// A push may not move an order onto a table this point has removed: the pushing terminal chose it
// from a list older than the removal. The table is dropped from the change and from what is recorded,
// and the order stays at its table. An order pushed for the first time keeps the table it was made
// at. True when the table was dropped.
bool removedTableGuard(JournalStatements &statements, const QString &keyColumn, Change &change,
                       QJsonObject &bodyToRecord)
{
    const QString tableColumn = QStringLiteral("table_uuid");
    if (change.table != QLatin1String("order") || !change.body.contains(tableColumn))
        return false;
    const QString table = textOf(change.body.value(tableColumn));
    if (table.isEmpty())
        return false;
    QSqlQuery &stored = statements.run(QStringLiteral("SELECT table_uuid FROM `order` WHERE `%1` = ?").arg(keyColumn),
                                       {jsonToSqlValue(change.body.value(keyColumn))});
    if (!stored.next() || stored.value(0).toString() == table)
        return false;
    if (!statements.execute(QStringLiteral("SELECT 1 FROM `table` WHERE uuid = ? AND deleted_at IS NOT NULL"), {table}))
        return false;

    change.body.remove(tableColumn);
    bodyToRecord.remove(tableColumn);
    return true;
}

// A push may not take an order that was given out back to "packaged": the status is dropped from the
// change and from what is recorded. True when nothing else is left to apply.
bool orderGivenGuard(JournalStatements &statements, const QString &keyColumn, Change &change,
                     QJsonObject &bodyToRecord)
{
    const QString status = QStringLiteral("status");
    if (change.table != QLatin1String("order") || !change.body.contains(status))
        return false;
    QSqlQuery &stored = statements.run(QStringLiteral("SELECT status FROM `order` WHERE `%1` = ?").arg(keyColumn),
                                       {jsonToSqlValue(change.body.value(keyColumn))});
    if (!stored.next())
        return false;
    Order order;
    order.setStatus(stored.value(0).toString());
    if (!order.isGivenToPackaged(change.body.value(status).toString()))
        return false;

    change.body.remove(status);
    bodyToRecord.remove(status);
    return onlyBookkeeping(change.body, keyColumn);
}

// A task counts from its earliest journal entry, with one-second resolution.
bool taskOutdated(const QSqlDatabase &db, const QString &table, const QString &uuid, qint64 nowSeconds)
{
    const qint64 limit = table == QLatin1String("printer_task") ? kPrinterTaskOutdatedMs : kTaskOutdatedMs;
    QSqlQuery first = runStatement(db, QStringLiteral("SELECT MIN(updated_at) FROM sync WHERE entity_uuid = ?"), {uuid});
    if (!first.next() || first.isNull(0))
        return true;
    const qint64 createdAt = timeValue(QJsonValue(first.value(0).toString()));
    return (nowSeconds - createdAt) * 1000 > limit;
}

// Other terminals are served the tables that travel between terminals, never the journal itself or
// this terminal's own configuration keys.
bool isServedTable(const QString &table)
{
    return syncedTables().contains(table) || orderedTables().contains(table);
}

// The rows of a snapshot, in the read transaction open on the connection: first every row's size, to
// know the parts before the first is written (each message tells how many there are) without holding the
// rows of a whole point in memory; then the rows again, written part after part as they are read, each
// part handed over at once.
QPair<qint64, qsizetype> readSnapshot(const QSqlDatabase &db, const QStringList &tables,
                                      const std::function<void(const SnapshotPartText &)> &handOver)
{
    QSqlQuery newest = runStatement(db, QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sync"), {});
    const qint64 seq = newest.next() ? newest.value(0).toLongLong() : 0;

    struct Part
    {
        QString table;
        qsizetype from = 0;
        qsizetype to = 0;
        qsizetype bytes = 0;
    };
    QList<Part> parts;
    QStringList served;
    // A row of the table as it travels: the config keys of this terminal alone stay here.
    const auto travels = [](const QString &table, TableRowTexts &texts) {
        return table != QLatin1String("config") || isSyncedConfigKey(texts.value(QStringLiteral("key")));
    };
    for (const QString &table : tables) {
        if (!isServedTable(table) || served.contains(table) || tableSchema(db, table).columns.isEmpty())
            continue;
        served << table;
        QList<qsizetype> sizes;
        TableRowTexts texts(db, table);
        while (texts.next()) {
            if (travels(table, texts))
                sizes << texts.textView().size();
        }
        // Slices of JournalBatchRows rows; a slice over the byte budget is cut into chunks as splitBySize
        // cuts it.
        for (qsizetype offset = 0; offset < sizes.size(); offset += JournalBatchRows) {
            const qsizetype end = qMin(sizes.size(), offset + JournalBatchRows);
            Part part{table, offset, offset, 0};
            for (qsizetype i = offset; i < end; ++i) {
                if (i > part.from && part.bytes + sizes.at(i) > MessageByteBudget) {
                    part.to = i;
                    parts.append(part);
                    part = Part{table, i, i, 0};
                }
                part.bytes += sizes.at(i);
            }
            part.to = end;
            parts.append(part);
        }
    }
    if (parts.isEmpty()) {
        handOver({seq, 0, 1, QByteArrayLiteral("{}")});
        return {seq, 1};
    }

    qsizetype index = 0;
    for (const QString &table : std::as_const(served)) {
        if (index >= parts.size() || parts.at(index).table != table)
            continue;
        QByteArray name;
        appendJsonString(name, table);
        TableRowTexts texts(db, table);
        qsizetype row = 0;
        QByteArray text;
        while (index < parts.size() && parts.at(index).table == table && texts.next()) {
            if (!travels(table, texts))
                continue;
            const Part &part = parts.at(index);
            if (row == part.from) {
                text = QByteArray();
                text.reserve(part.bytes + (part.to - part.from) + name.size() + 8);
                text += '{';
                text += name;
                text += ":[";
            } else {
                text += ',';
            }
            text += texts.textView();
            if (++row == part.to) {
                text += "]}";
                handOver({seq, index, parts.size(), text});
                ++index;
            }
        }
    }
    // The same read transaction gives the same rows twice; anything else is a broken snapshot.
    if (index != parts.size())
        throw TextException(journalTr("Снимок базы прочитан не полностью"), QString());
    return {seq, parts.size()};
}

QList<Sync> readSyncRows(QSqlQuery &query)
{
    QList<Sync> rows;
    while (query.next()) {
        Sync row;
        row.fromSqlQuery(query);
        rows << row;
    }
    return rows;
}

// The journal after an id, oldest first.
QList<Sync> readJournalAfter(const QSqlDatabase &db, qint64 afterId, int limit)
{
    JournalStatements statements(db);
    QSqlQuery &query = statements.run(QStringLiteral("SELECT * FROM sync WHERE id > ? ORDER BY id LIMIT ?"),
                                      {afterId, limit});
    return readSyncRows(query);
}

} // namespace

// The changes of one batch by their place: a list of them, or the rows of a snapshot left in the text
// they came in, each made into a change only when its turn comes.
class IncomingChanges
{
public:
    explicit IncomingChanges(const QList<Change> &changes) : m_changes(&changes) {}
    explicit IncomingChanges(const QList<SnapshotPart> &parts) : m_parts(&parts)
    {
        for (qsizetype part = 0; part < parts.size(); ++part) {
            for (qsizetype table = 0; table < parts.at(part).tables.size(); ++table) {
                m_tables.append({m_count, part, table});
                m_count += parts.at(part).tables.at(table).rows.size();
            }
        }
    }

    qsizetype size() const { return m_changes ? m_changes->size() : m_count; }

    // The change at a place; a snapshot row is made into `made`, whose body text points into the part's
    // text, which lives as long as the batch.
    const Change &at(qsizetype place, Change &made) const
    {
        if (m_changes)
            return m_changes->at(place);
        const auto table = std::prev(std::upper_bound(m_tables.cbegin(), m_tables.cend(), place,
                                                      [](qsizetype at, const TableRows &rows) { return at < rows.first; }));
        const SnapshotPart &part = m_parts->at(table->part);
        const SnapshotPart::Table &rows = part.tables.at(table->table);
        const QByteArrayView row = part.row(rows, place - table->first);
        made.table = rows.name;
        made.bodyText = QByteArray::fromRawData(row.data(), row.size());
        return made;
    }

private:
    // The place of a table's first row, and where the table is.
    struct TableRows
    {
        qsizetype first = 0;
        qsizetype part = 0;
        qsizetype table = 0;
    };

    const QList<Change> *m_changes = nullptr;
    const QList<SnapshotPart> *m_parts = nullptr;
    QList<TableRows> m_tables;
    qsizetype m_count = 0;
};

namespace {

// One batch of incoming changes inside its write transaction. The changes go in slices under one
// savepoint each, without a savepoint per change: a snapshot of a whole point is applied at the pace
// of plain inserts. A slice in which a change fails is rolled back and applied again change by change,
// so a bad change still costs only itself.
class IncomingBatch
{
public:
    IncomingBatch(const QSqlDatabase &db, JournalStatements &statements, Source source, const ApplyContext &context,
                  std::function<qint64()> nowMs, ApplyResult &result)
        : m_db(db), m_statements(statements), m_source(source), m_context(context), m_nowMs(std::move(nowMs)),
          m_result(result)
    {
    }

    IncomingBatch(const IncomingBatch &) = delete;
    IncomingBatch &operator=(const IncomingBatch &) = delete;

    void applyAll(const IncomingChanges &changes)
    {
        Change made;
        for (qsizetype first = 0; first < changes.size(); first += kApplySliceChanges) {
            const qsizetype end = qMin(changes.size(), first + kApplySliceChanges);
            if (end - first > 1 && applySlice(changes, first, end))
                continue;
            for (qsizetype i = first; i < end; ++i)
                applyChange(changes.at(i, made), true, nullptr);
        }
    }

    // A change of the hub's feed or snapshot failed here.
    bool changeFailed() const { return m_changeFailed; }

private:
    static inline const QString SliceSavepoint = QStringLiteral("journal_slice");
    static inline const QString ChangeSavepoint = QStringLiteral("journal_change");

    // The slice together; false (with nothing of it kept) when one of its changes failed.
    bool applySlice(const IncomingChanges &changes, qsizetype first, qsizetype end)
    {
        const ApplyResult before = m_result;
        HeldLogs heldLogs;
        Change made;
        m_statements.run(QStringLiteral("SAVEPOINT ") + SliceSavepoint);
        try {
            for (qsizetype i = first; i < end; ++i)
                applyChange(changes.at(i, made), false, &heldLogs);
        } catch (const SliceFailed &) {
            m_statements.run(QStringLiteral("ROLLBACK TO ") + SliceSavepoint);
            m_statements.run(QStringLiteral("RELEASE ") + SliceSavepoint);
            m_result = before;
            return false;
        }
        m_statements.run(QStringLiteral("RELEASE ") + SliceSavepoint);
        for (const HeldLog &held : std::as_const(heldLogs))
            logWarning(held.text, held.function, held.line);
        return true;
    }

    // Applies one change. Alone, it gets a savepoint of its own, and a failure rolls back only what it
    // wrote. Together with the others of its slice, a failure is thrown as SliceFailed for the slice to
    // be applied again change by change.
    void applyChange(const Change &change, bool alone, HeldLogs *heldLogs)
    {
        if (change.body.isEmpty() && !change.bodyText.isEmpty()) {
            if (writtenFromText(change.table) && insertFromText(change, alone))
                return;
            applyChange(withBodyRead(change), alone, heldLogs);
            return;
        }
        if (m_source == Source::HubFeed && confirmOwnChange(m_statements, change)) {
            m_result.confirmed << change.uuid;
            return;
        }
        if (m_source == Source::PeerPush && !isServedTable(change.table)) {
            refuseLocal(change, heldLogs);
            return;
        }

        const TableSchema schema = tableSchema(m_db, change.table);
        Change patched = change;
        const QJsonValue key = resolveKey(schema, patched);
        if (key.isNull() || key.isUndefined()) {
            logWarning(QStringLiteral("[SYNC][JOURNAL] op=apply status=skip table=") + debugQuoted(change.table)
                           + QStringLiteral(" uuid=") + debugQuoted(change.uuid) + QStringLiteral(" reason=")
                           + (schema.keyColumn.isEmpty() ? QStringLiteral("unknown-table") : QStringLiteral("no-key")),
                       "SyncJournal::applyNow", __LINE__, heldLogs);
            if (m_source == Source::PeerPush)
                m_result.rejected << change.uuid;
            return;
        }
        if (m_source == Source::PeerPush && change.table == QLatin1String("config")
            && (!isSyncedConfigKey(jsonToSqlValue(key).toString())
                || (!change.entity_uuid.isEmpty() && !isSyncedConfigKey(change.entity_uuid)))) {
            refuseLocal(change, heldLogs);
            return;
        }

        const QString entityId = change.entity_uuid.isEmpty() ? jsonToSqlValue(key).toString() : change.entity_uuid;
        if (alone)
            m_statements.run(QStringLiteral("SAVEPOINT ") + ChangeSavepoint);
        try {
            mergeChange(change, patched, schema, entityId, alone, heldLogs);
        } catch (const AppException &failure) {
            if (!alone)
                throw SliceFailed();
            m_statements.run(QStringLiteral("ROLLBACK TO ") + ChangeSavepoint);
            m_statements.run(QStringLiteral("RELEASE ") + ChangeSavepoint);
            reportFailure(change, key, failure);
        }
    }

    // New rows of a snapshot go in straight from their text, except where the merge reads a new row for
    // more than its columns: devices and tasks (their owner), shifts (the general shift's opening) and,
    // on a kitchen terminal, items (their putting in work).
    bool writtenFromText(const QString &table) const
    {
        return m_source == Source::HubSnapshot && table != QLatin1String("kkt") && table != QLatin1String("printer")
               && table != QLatin1String("shift") && !isTaskTable(table)
               && !(m_context.kitchen && table == QLatin1String("receipt_item"));
    }

    static Change withBodyRead(const Change &change)
    {
        Change read = change;
        read.body = QJsonDocument::fromJson(change.bodyText).object();
        read.bodyText.clear();
        return read;
    }

    // True when the row went in as new (or failed as such and was reported), false when nothing was
    // written and the change is to be merged the usual way.
    bool insertFromText(const Change &change, bool alone)
    {
        // Rows of a snapshot come table by table, and no schema changes inside the batch's transaction.
        if (change.table != m_textSchemaTable) {
            m_textSchema = tableSchema(m_db, change.table);
            m_textSchemaTable = change.table;
        }
        const TableSchema &schema = m_textSchema;
        if (alone)
            m_statements.run(QStringLiteral("SAVEPOINT ") + ChangeSavepoint);
        try {
            const bool inserted = m_rowTexts.insertNew(change.table, schema, change.bodyText);
            if (alone)
                m_statements.run(QStringLiteral("RELEASE ") + ChangeSavepoint);
            if (!inserted)
                return false;
        } catch (const AppException &failure) {
            if (!alone)
                throw SliceFailed();
            m_statements.run(QStringLiteral("ROLLBACK TO ") + ChangeSavepoint);
            m_statements.run(QStringLiteral("RELEASE ") + ChangeSavepoint);
            const Change read = withBodyRead(change);
            reportFailure(read, read.body.value(schema.keyColumn), failure);
            return true;
        }
        m_result.changedTables.insert(change.table);
        if (change.table == QLatin1String("order"))
            m_result.orderChanged = true;
        return true;
    }

    // A terminal writes only what travels between terminals: never the journal itself, a table of the
    // hub's own or a configuration key that belongs to the hub alone.
    void refuseLocal(const Change &change, HeldLogs *heldLogs)
    {
        logWarning(QStringLiteral("[SYNC][JOURNAL] op=apply status=skip table=") + debugQuoted(change.table)
                       + QStringLiteral(" uuid=") + debugQuoted(change.uuid) + QStringLiteral(" reason=local"),
                   "SyncJournal::applyNow", __LINE__, heldLogs);
        m_result.rejected << change.uuid;
    }

    // The value of the row's key column: from the change, else through the row's uuid; undefined when
    // the table has no key or the row cannot be found. The key found is put into the patched change.
    QJsonValue resolveKey(const TableSchema &schema, Change &patched)
    {
        if (schema.keyColumn.isEmpty())
            return QJsonValue();
        QJsonValue key = patched.body.value(schema.keyColumn);
        const QString uuidColumn = QStringLiteral("uuid");
        if ((key.isNull() || key.isUndefined()) && schema.columns.contains(uuidColumn)
            && patched.body.contains(uuidColumn)) {
            QSqlQuery &found = m_statements.run(
                QStringLiteral("SELECT `%1` FROM `%2` WHERE uuid = ?").arg(schema.keyColumn, patched.table),
                {patched.body.value(uuidColumn).toString()});
            if (found.next()) {
                key = found.isNull(0) ? QJsonValue() : QJsonValue::fromVariant(found.value(0));
                patched.body.insert(schema.keyColumn, key);
            }
        }
        return key;
    }

    // Records a pushed change, merges the change into its table and records what the cloud changed.
    void mergeChange(const Change &change, Change &patched, const TableSchema &schema, const QString &entityId,
                     bool alone, HeldLogs *heldLogs)
    {
        Change recording = change;
        recording.updated_at = m_nowMs() / 1000 - change.age_ms / 1000;
        qint64 recordedId = 0;
        bool statusStripped = false;
        bool tableStripped = false;
        if (m_source == Source::PeerPush) {
            QJsonObject bodyToRecord = change.body;
            tableStripped = removedTableGuard(m_statements, schema.keyColumn, patched, bodyToRecord);
            const bool nothingLeft = orderGivenGuard(m_statements, schema.keyColumn, patched, bodyToRecord);
            statusStripped = change.body.contains(QStringLiteral("status"))
                             && !patched.body.contains(QStringLiteral("status"));
            recordedId = recordChange(m_statements, change.uuid, change.origin, entityId, recording, bodyToRecord, false);
            if (recordedId == 0) {
                // Already in the journal: a push delivered twice.
                if (alone)
                    m_statements.run(QStringLiteral("RELEASE ") + ChangeSavepoint);
                return;
            }
            if (nothingLeft)
                throw TextException(journalTr("Заказ уже выдан"), QString());
            if (tableStripped && onlyBookkeeping(patched.body, schema.keyColumn))
                throw TextException(journalTr("Стол удалён"), QString());
        }

        const QJsonObject difference =
            applyRow(m_statements, patched, schema, entityId, m_source, m_context, m_result, heldLogs);

        if (isCloudSource(m_source) && !difference.isEmpty()
            && (change.table != QLatin1String("config") || isSyncedConfigKey(entityId))) {
            recordedId = recordChange(m_statements, QUuid::createUuid().toString(QUuid::WithoutBraces), kBackendOrigin,
                                      entityId, recording, difference, true);
        }
        if (alone)
            m_statements.run(QStringLiteral("RELEASE ") + ChangeSavepoint);
        if (recordedId != 0)
            m_result.recordedIds << recordedId;
        // The pushing terminal still shows the status or the table the hub kept out: it fetches the row
        // back as it does for a refused change.
        if (statusStripped || tableStripped)
            m_result.rejected << change.uuid;
    }

    void reportFailure(const Change &change, const QJsonValue &key, const AppException &failure)
    {
        const bool hubData = m_source == Source::HubFeed || m_source == Source::HubSnapshot;
        // A change of the hub's data that cannot be applied leaves this terminal behind the others
        // until someone mends it: it is logged as critical, with the row it concerns.
        writeLog(QStringLiteral("[SYNC][JOURNAL] op=apply status=error table=") + debugQuoted(change.table)
                     + QStringLiteral(" key=") + debugQuoted(jsonToSqlValue(key).toString())
                     + QStringLiteral(" uuid=") + debugQuoted(change.uuid) + QStringLiteral(" msg=")
                     + debugQuoted(failure.message()) + QStringLiteral(" desc=") + debugQuoted(failure.description()),
                 SourceFile, QStringLiteral("SyncJournal::applyNow"), __LINE__,
                 hubData ? LogLevel::Critical : LogLevel::Warning);
        if (m_source == Source::PeerPush)
            m_result.rejected << change.uuid;
        else if (hubData)
            m_changeFailed = true;
    }

    const QSqlDatabase &m_db;
    JournalStatements &m_statements;
    const Source m_source;
    const ApplyContext &m_context;
    const std::function<qint64()> m_nowMs;
    ApplyResult &m_result;
    RowTextWriter m_rowTexts{m_db};
    QString m_textSchemaTable;
    TableSchema m_textSchema;
    bool m_changeFailed = false;
};

} // namespace

// The outcome reaches the caller through the journal's own event loop, never straight from the pool
// thread. Callers attach their continuations on the journal's thread right after the call, so with the
// outcome handed over there too, attaching and finishing never overlap: a future finished on another
// thread while a continuation is being attached may run that continuation twice, and the second run
// starts a promise the first one already moved away (a crash of the whole terminal).
template<typename Work>
auto SyncJournal::onPool(Work work) -> QFuture<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    QPointer<SyncJournal> self(this);
    pool.start([self, promise, work = std::move(work)]() mutable {
        std::function<void()> deliver;
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                deliver = [promise] { promise->finish(); };
            } else {
                deliver = [promise, result = work()] {
                    promise->addResult(result);
                    promise->finish();
                };
            }
        } catch (...) {
            deliver = [promise, failure = std::current_exception()] {
                promise->setException(failure);
                promise->finish();
            };
        }
        // A journal already gone drops the outcome with the call: its future ends cancelled.
        if (self)
            QMetaObject::invokeMethod(self.data(), std::move(deliver), Qt::QueuedConnection);
    });
    return future;
}

SyncJournal::SyncJournal(AppEnv *env, QObject *parent)
    : QObject(parent)
    , env(env)
{
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
}

SyncJournal::~SyncJournal()
{
    pool.waitForDone(-1);
}

void SyncJournal::waitForIdle()
{
    pool.waitForDone(-1);
}

QFuture<QPair<qint64, qint64>> SyncJournal::journalRange()
{
    return onPool([] {
        QSqlQuery query = runStatement(DbConnections::database(),
                                       QStringLiteral("SELECT COALESCE((SELECT MAX(id) FROM sync), 0), COALESCE((SELECT "
                                                      "value FROM config WHERE key = 'local-sync-watermark'), 0)"),
                                       {});
        return query.next() ? qMakePair(query.value(0).toLongLong(), query.value(1).toLongLong())
                            : qMakePair(qint64(0), qint64(0));
    });
}

QFuture<bool> SyncJournal::holds(const QString &uuid)
{
    return onPool([uuid] {
        return runStatement(DbConnections::database(), QStringLiteral("SELECT 1 FROM sync WHERE uuid = ?"), {uuid}).next();
    });
}

void SyncJournal::setClock(std::function<qint64()> nowMs)
{
    m_nowMs = std::move(nowMs);
}

qint64 SyncJournal::nowMs() const
{
    return m_nowMs ? m_nowMs() : QDateTime::currentMSecsSinceEpoch();
}

JournalPosition SyncJournal::position() const
{
    const QJsonObject stored = QJsonDocument::fromJson(ENVRepo::selectENV(kPositionKey).toUtf8()).object();
    JournalPosition position;
    position.epoch = stored.value(QStringLiteral("epoch")).toString();
    // Read as the integer it was written as: through a double, a hub id past 2^53 would come back as
    // its neighbour, and the next feed would seem to leave a gap.
    position.seq = stored.value(QStringLiteral("seq")).toInteger(0);
    return position;
}

QFuture<ApplyResult> SyncJournal::apply(const QList<Change> &changes, Source source, const JournalPosition &position,
                                        qint64 afterSeq)
{
    return thenWhileAlive(onPool([this, changes, source, position, afterSeq] {
               return applyNow(IncomingChanges(changes), source, position, afterSeq);
           }), this, [this](const ApplyResult &result) {
            runHooks(result);
            return result;
        });
}

QFuture<ApplyResult> SyncJournal::applyPush(const QList<Change> &changes, qint64 followingAfter,
                                            std::function<void(const QList<Sync> &following)> beforeHooks)
{
    using Applied = QPair<ApplyResult, QList<Sync>>;
    return thenWhileAlive(onPool([this, changes, followingAfter] {
               Applied applied;
               applied.first = applyNow(IncomingChanges(changes), Source::PeerPush, JournalPosition{QString(), -1}, -1);
               // Read on the connection that just committed: the rows it wrote are there, and so is
               // whatever other connections committed before.
               if (followingAfter >= 0 && !applied.first.recordedIds.isEmpty())
                   applied.second = readJournalAfter(DbConnections::database(), followingAfter, JournalBatchRows);
               return applied;
           }), this, [this, beforeHooks = std::move(beforeHooks)](const Applied &applied) {
            if (beforeHooks && !applied.second.isEmpty())
                beforeHooks(applied.second);
            runHooks(applied.first);
            return applied.first;
        });
}

ApplyResult SyncJournal::applyAndWait(const QList<Change> &changes, Source source)
{
    QFuture<ApplyResult> applied = startOnPool(&pool, [this, changes, source] {
        return applyNow(IncomingChanges(changes), source, JournalPosition{QString(), -1}, -1);
    });
    const ApplyResult result = applied.result();
    QMetaObject::invokeMethod(this, [this, result] { runHooks(result); }, Qt::QueuedConnection);
    return result;
}

QFuture<ApplyResult> SyncJournal::applySnapshot(const QList<SnapshotPart> &parts, const JournalPosition &position)
{
    return thenWhileAlive(onPool([this, parts, position] {
               return applyNow(IncomingChanges(parts), Source::HubSnapshot, position, -1);
           }), this, [this](const ApplyResult &result) {
            runHooks(result);
            return result;
        });
}

ApplyContext SyncJournal::applyContext() const
{
    ApplyContext context;
    if (env) {
        context.ownUserId = env->terminalConfig.get().user_id;
        context.kitchen = env->shortAppName.get() == QLatin1String("kt");
    }
    return context;
}

ApplyResult SyncJournal::applyNow(const IncomingChanges &changes, Source source, const JournalPosition &position,
                                  qint64 afterSeq)
{
    ApplyResult result;
    const ApplyContext context = applyContext();
    inTransaction([&](const QSqlDatabase &db) {
        checkSchemaCache(db);
        if (afterSeq >= 0 && !followsStoredPosition(position, afterSeq)) {
            result.stale = true;
            return;
        }
        JournalStatements statements(db);
        IncomingBatch batch(db, statements, source, context, [this] { return nowMs(); }, result);
        batch.applyAll(changes);
        result.changeFailed = batch.changeFailed();
        storePosition(statements, position, batch.changeFailed());
    });

    if (!env || env->lastUpdate.get() < 1)
        result.generalShiftOpened = false;
    return result;
}

bool SyncJournal::followsStoredPosition(const JournalPosition &position, qint64 afterSeq) const
{
    const JournalPosition stored = this->position();
    return stored.epoch == position.epoch && stored.seq >= afterSeq;
}

// A change of the hub's data that failed here would otherwise be missing for good: the stored position
// is dropped instead, so the next hello asks the hub for a whole snapshot.
void SyncJournal::storePosition(JournalStatements &statements, const JournalPosition &position, bool changeFailed)
{
    if (changeFailed) {
        statements.run(QStringLiteral("DELETE FROM config WHERE key = ?"), {kPositionKey});
        logWarning(QStringLiteral("[SYNC][JOURNAL] op=position status=cleared reason=failed-change"),
                   "SyncJournal::applyNow", __LINE__);
    } else if (position.seq >= 0) {
        const QJsonObject stored{{QStringLiteral("epoch"), position.epoch},
                                 {QStringLiteral("seq"), position.seq}};
        ENVRepo::insertENV(kPositionKey, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
    }
}

QFuture<qint64> SyncJournal::lastOwnId()
{
    return onPool([] {
        const QSqlDatabase db = DbConnections::database();
        writeBarrier(db);
        JournalStatements statements(db);
        QSqlQuery &query = statements.run(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM sync WHERE origin IS NULL"));
        return query.next() ? query.value(0).toLongLong() : qint64(0);
    });
}

QFuture<QString> SyncJournal::lastUnconfirmed(qint64 limit)
{
    return onPool([limit] {
        const QSqlDatabase db = DbConnections::database();
        writeBarrier(db);
        QString sql = QStringLiteral("SELECT uuid FROM sync WHERE origin IS NULL AND is_sync = 0 AND master_seq IS NULL");
        QVariantList values;
        if (limit >= 0) {
            // A task change is never held back, whatever its id.
            sql += QStringLiteral(" AND (id <= ? OR name IN ('%1'))").arg(taskTables().join(QStringLiteral("', '")));
            values << limit;
        }
        sql += QStringLiteral(" ORDER BY id DESC LIMIT 1");
        JournalStatements statements(db);
        QSqlQuery &query = statements.run(sql, values);
        return query.next() ? query.value(0).toString() : QString();
    });
}

QFuture<QList<Sync>> SyncJournal::unconfirmed(int limit)
{
    return onPool([this, limit] {
        const QSqlDatabase db = DbConnections::database();
        writeBarrier(db);
        JournalStatements statements(db);
        // The outbox is read from past the rows an earlier read found settled or foreign, instead of
        // over every confirmed change still waiting for the cloud: the journal never gives an id twice
        // (the table counts them in sqlite_sequence), and a change leaves the outbox for good unless
        // its confirmation is reset. A count of ids below the floor means another database file.
        qint64 highest = -1;
        try {
            QSqlQuery &issued = statements.run(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'sync'"), {});
            highest = issued.next() ? issued.value(0).toLongLong() : -1;
            issued.finish();
        } catch (const DBException &) {
            // A journal table that does not count its ids is read whole.
        }
        if (highest < m_outboxFloor)
            m_outboxFloor = 0;
        QSqlQuery &query = statements.run(QStringLiteral("SELECT * FROM sync WHERE origin IS NULL AND is_sync = 0 "
                                                      "AND master_seq IS NULL AND id > ? ORDER BY id LIMIT ?"),
                                       {m_outboxFloor, limit});
        const QList<Sync> rows = readSyncRows(query);
        if (highest >= 0)
            m_outboxFloor = rows.isEmpty() ? qMax(m_outboxFloor, highest) : rows.first().id - 1;
        return rows;
    });
}

QFuture<QList<Change>> SyncJournal::markRejected(const QList<QString> &uuids)
{
    return onPool([this, uuids] {
        QList<Change> rejected;
        inTransaction([&](const QSqlDatabase &db) {
            for (const QString &uuid : uuids) {
                QSqlQuery own = runStatement(db,
                                             QStringLiteral("SELECT name, entity_uuid FROM sync WHERE uuid = ? AND origin IS NULL"),
                                             {uuid});
                if (!own.next())
                    continue;
                Change change;
                change.uuid = uuid;
                change.table = own.value(0).toString();
                change.entity_uuid = own.value(1).toString();
                rejected << change;
                runStatement(db, QStringLiteral("UPDATE sync SET is_sync = 1, upload_error = 'rejected' WHERE uuid = ?"),
                             {uuid});
            }
        });
        if (env)
            env->syncModel.recount();
        return rejected;
    });
}

QFuture<void> SyncJournal::markUploaded(qint64 upToSeq, const QList<qint64> &parked)
{
    return onPool([this, upToSeq, parked] {
        // Hub sequences start at 1: before the hub has uploaded anything there is nothing to settle,
        // and the statement would only hold the write lock while it looks.
        if (upToSeq <= 0)
            return;
        QString sql = QStringLiteral("UPDATE sync SET is_sync = 1 WHERE origin IS NULL AND is_sync = 0 "
                                     "AND master_seq IS NOT NULL AND master_seq <= ?");
        if (!parked.isEmpty()) {
            QStringList numbers;
            for (qint64 seq : parked)
                numbers << QString::number(seq);
            sql += QStringLiteral(" AND master_seq NOT IN (%1)").arg(numbers.join(QLatin1Char(',')));
        }
        JournalStatements statements(DbConnections::database());
        QSqlQuery &query = statements.run(sql, {upToSeq});
        if (query.numRowsAffected() > 0 && env)
            env->syncModel.recount();
    });
}

QFuture<void> SyncJournal::resetConfirmations()
{
    return onPool([this] {
        m_outboxFloor = 0;
        runStatement(DbConnections::database(),
                     QStringLiteral("UPDATE sync SET master_seq = NULL WHERE origin IS NULL AND is_sync = 0"), {});
    });
}

QFuture<QList<Sync>> SyncJournal::readAfter(qint64 afterId, int limit)
{
    return onPool([afterId, limit] {
        const QSqlDatabase db = DbConnections::database();
        writeBarrier(db);
        return readJournalAfter(db, afterId, limit);
    });
}

QFuture<QJsonObject> SyncJournal::row(const QString &table, const QJsonValue &key)
{
    return onPool([table, key] {
        if (!isServedTable(table))
            return QJsonObject();
        if (table == QLatin1String("config") && !isSyncedConfigKey(key.toString()))
            return QJsonObject();
        const QSqlDatabase db = DbConnections::database();
        checkSchemaCache(db);
        const TableSchema schema = tableSchema(db, table);
        if (schema.keyColumn.isEmpty())
            return QJsonObject();
        QSqlQuery query = runStatement(db, QStringLiteral("SELECT * FROM `%1` WHERE `%2` = ?").arg(table, schema.keyColumn),
                                       {jsonToSqlValue(key)});
        return query.next() ? rowToJson(query) : QJsonObject();
    });
}

QFuture<QPair<qint64, qsizetype>> SyncJournal::snapshot(const QStringList &tables,
                                                         std::function<void(const SnapshotPartText &)> part)
{
    QPointer<SyncJournal> self(this);
    return onPool([self, tables, part] {
        QSqlDatabase db = DbConnections::database();
        checkSchemaCache(db);
        if (!db.transaction())
            throw DBException(db.lastError());
        QPair<qint64, qsizetype> read;
        try {
            // Handed over through the journal's own thread like the outcome, which thus comes after them.
            read = readSnapshot(db, tables, [&self, &part](const SnapshotPartText &written) {
                if (self)
                    QMetaObject::invokeMethod(self.data(), [part, written] { part(written); }, Qt::QueuedConnection);
            });
        } catch (...) {
            db.rollback();
            throw;
        }
        db.commit();
        return read;
    });
}

QFuture<TaskDecision> SyncJournal::takeTask(const QString &table, const QJsonObject &change)
{
    const QString status = change.value(QStringLiteral("status")).toString();
    if (!isTaskTable(table) || (status != QLatin1String("in_progress") && status != QLatin1String("canceled")))
        return QtFuture::makeExceptionalFuture<TaskDecision>(
            TextException(journalTr("Задачу нельзя перевести в статус «%1»").arg(status), QString()));

    using Taken = std::pair<TaskDecision, ApplyResult>;
    return thenWhileAlive(onPool(
                     [this, table, change, status] {
                         Taken taken;
                         TaskDecision &decision = taken.first;
                         ApplyResult &result = taken.second;
                         inTransaction([&](const QSqlDatabase &db) {
                             checkSchemaCache(db);
                             const QString uuid = change.value(QStringLiteral("uuid")).toString();
                             QSqlQuery stored = runStatement(
                                 db, QStringLiteral("SELECT * FROM `%1` WHERE uuid = ?").arg(table), {uuid});
                             if (!stored.next())
                                 return;
                             decision.row = rowToJson(stored);
                             if (decision.row.value(QStringLiteral("status")).toString() != QLatin1String("new"))
                                 return;

                             const qint64 now = nowMs() / 1000;
                             QJsonObject toWrite = change;
                             decision.taken = true;
                             if (status == QLatin1String("in_progress") && taskOutdated(db, table, uuid, now)) {
                                 const char *expired = table == QLatin1String("printer_task")
                                                           ? "Задание устарело и не было выполнено"
                                                           : "Команда устарела и не была выполнена";
                                 toWrite = QJsonObject{{QStringLiteral("status"), QStringLiteral("error")},
                                                       {QStringLiteral("error_message"), journalTr(expired)},
                                                       {QStringLiteral("completed_at"), isoText(now)},
                                                       {QStringLiteral("updated_at"), isoText(now)}};
                                 decision.taken = false;
                             }

                             const QSet<QString> columns = tableSchema(db, table).columns;
                             QJsonObject body{{QStringLiteral("uuid"), uuid}};
                             QStringList assignments;
                             QVariantList values;
                             for (auto it = toWrite.constBegin(); it != toWrite.constEnd(); ++it) {
                                 if (it.key() == QLatin1String("uuid") || !columns.contains(it.key()))
                                     continue;
                                 assignments << QStringLiteral("`%1` = ?").arg(it.key());
                                 values << jsonToSqlValue(it.value());
                                 body.insert(it.key(), it.value());
                                 decision.row.insert(it.key(), it.value());
                             }
                             if (!assignments.isEmpty()) {
                                 values << uuid;
                                 runStatement(db,
                                              QStringLiteral("UPDATE `%1` SET %2 WHERE uuid = ?")
                                                  .arg(table, assignments.join(QStringLiteral(", "))),
                                              values);
                             }

                             Change recording;
                             recording.table = table;
                             recording.updated_at = now;
                             JournalStatements statements(db);
                             result.recordedIds << recordChange(statements, QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                                QString(), uuid, recording, body, false);
                             result.changedTables.insert(table);
                         });
                         return taken;
                     }), this, [this](const Taken &taken) {
            runHooks(taken.second);
            return taken.first;
        });
}

void SyncJournal::runHooks(const ApplyResult &result)
{
    if (!result.recordedIds.isEmpty()) {
        emit appended();
        if (env)
            env->syncModel.recount();
    }
    if (env) {
        for (const QString &table : result.changedTables)
            env->updateModel(table);
        if (!result.changedTables.isEmpty())
            AppEnv::postTablesChanged(env, result.changedTables);
    }
    if (result.shiftChanged) {
        emit updateEnvEntity(QStringLiteral("shift"));
        refreshPersonalShift();
    }
    if (result.orderChanged)
        emit updateEnvEntity(QStringLiteral("order"));
    if (result.generalShiftOpened)
        emit generalShiftOpen();
    if (result.generalShiftClosed)
        emit generealShiftClose();
    if (result.itemInWork && env)
        env->itemInWork.set(true);
    if (!result.kktTasks.isEmpty())
        emit kktTasksAssigned(result.kktTasks);
    if (!result.printerTasks.isEmpty())
        emit printerTasksAssigned(result.printerTasks);
    if (!result.numberedOrders.isEmpty())
        emit ordersNumbered(result.numberedOrders);
}

void SyncJournal::refreshPersonalShift()
{
    if (!env)
        return;
    const Shift personal = env->personalShift.get();
    const User user = env->user.get();
    if (personal.isOpen()) {
        // Closed on another terminal, or changed there: the row as it now stands.
        thenWhileAlive(AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM shift WHERE uuid = ?"), QVariantList{personal.uuid()}), this, [this](QSqlQuery query) {
                if (!query.next())
                    return;
                Shift shift;
                shift.fromSqlQuery(query);
                env->personalShift.set(shift);
            });
    } else if (user.id > 0) {
        // Opened for the signed-in waiter on another terminal.
        thenWhileAlive(ShiftLogic(env->generalShift.get().uuid()).personalByUserId(user.id), this, [this](const Shift &shift) {
            if (shift.isOpen())
                env->personalShift.set(shift);
        });
    }
}

} // namespace LocalSync

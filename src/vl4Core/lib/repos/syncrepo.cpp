/*
 * Writes and clears the journal tables sync and http_sync. Sync records become either one prepared
 * statement with bound values, for a single sync row, or one INSERT with a tuple per record. Later
 * calls mark rows delivered by uuid or id, overwrite unsent documents, or delete undelivered ones.
 * Apart from that bound statement, texts are escaped with sqlEscape and placed into the SQL, so
 * the quotes in each template and the helpers' output must fit together.
 */
#include "repos/syncrepo.h"

#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/sqlvalues.h"

#include <QSqlQuery>

#include <algorithm>
#include <QStringList>

namespace {

// The quotes are part of the result so that NULL can stand bare; templates must leave this
// placeholder unquoted. The time is converted to UTC: 12:30 at UTC+3 is written as 09:30 with a
// trailing Z.
QString sqlDateTimeOrNull(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QStringLiteral("NULL");
    return QStringLiteral("'%1'").arg(dateTime.toUTC().toString(Qt::ISODateWithMs));
}

// Gives the inside of a quoted list, and the caller's template adds the outer quotes: a'b and c
// become a''b','c, which IN ('%1') completes. An empty list would yield one empty text, so callers
// return before that.
QString quotedList(const QList<QString> &uuids)
{
    QStringList escaped;
    escaped.reserve(uuids.size());
    for (const QString &uuid : uuids)
        escaped << sqlEscape(uuid);
    return escaped.join(QStringLiteral("','"));
}

QFuture<void> execDiscarding(const QString &sql)
{
    return thenOnce(AsyncSQLQuery::exec(sql), [](const QSqlQuery &) {});
}

// A text as the row text it stands for: an unset text is an empty one, as it is written into a statement.
QString boundText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The tuple's placeholders 1 to 7 stand for uuid, entity_uuid, name, body, is_sync, updated_by and
// updated_at, so the statement must list its columns in that order.
QFuture<void> insertRows(const QString &statement, const QString &tuple, const QList<Sync> &rows)
{
    if (rows.isEmpty())
        return QtFuture::makeReadyFuture();
    QStringList tuples;
    tuples.reserve(rows.size());
    for (const Sync &row : rows) {
        // All seven values go in with one arg call; chained calls would take a "%1" inside a body
        // for a placeholder.
        tuples << tuple.arg(sqlEscape(row.uuid), sqlEscape(row.entity_uuid), sqlEscape(row.name),
                            sqlEscape(row.bodyText()), row.is_sync ? QStringLiteral("1") : QStringLiteral("0"),
                            QString::number(row.updated_by), sqlDateTimeOrNull(row.updated_at));
    }
    return execDiscarding(statement.arg(tuples.join(QStringLiteral(", "))));
}

} // namespace

SyncRepo::SyncRepo(QObject *parent)
    : QObject(parent)
{
}

QFuture<void> SyncRepo::insert(QList<Sync> rows)
{
    // A flow journals its records one by one: the single row goes through a statement kept prepared,
    // its values bound rather than written into the text.
    if (rows.size() == 1) {
        const Sync &row = rows.first();
        // The placeholders are positional, so the values must keep the column order. An invalid
        // time is bound as an invalid QVariant and stored as NULL, just as the tuple form writes
        // it.
        return thenOnce(AsyncSQLQuery::exec(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, "
                                                  "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {boundText(row.uuid), boundText(row.entity_uuid), boundText(row.name),
                                    boundText(row.bodyText()), row.is_sync ? 1 : 0,
                                    row.updated_by,
                                    row.updated_at.isValid() ? QVariant(row.updated_at.toUTC().toString(Qt::ISODateWithMs))
                                                             : QVariant()}), [](const QSqlQuery &) {});
    }
    return insertRows(QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync,  updated_by, "
                                     "updated_at) VALUES %1"),
                      QStringLiteral("('%1', '%2', '%3', '%4', %5, %6, %7)"), rows);
}

QFuture<void> SyncRepo::insertHttpSync(const QList<Sync> &rows)
{
    return insertRows(QStringLiteral("INSERT INTO http_sync (uuid, entity_uuid, name, body, is_sync, updated_by, "
                                     "updated_at) VALUES %1"),
                      QStringLiteral("('%1', '%2', '%3', '%4', '%5', '%6', %7)"), rows);
}

QFuture<void> SyncRepo::synced(const QList<QString> &uuids)
{
    if (uuids.isEmpty())
        return QtFuture::makeReadyFuture();
    return execDiscarding(QStringLiteral("UPDATE sync SET is_sync=1 WHERE uuid IN ('%1')").arg(quotedList(uuids)));
}

// Sorts a copy and folds neighbours into ranges: 7, 3, 4, 4, 9 becomes 3 to 4, 7 to 7 and 9 to 9.
QFuture<void> SyncRepo::syncedIds(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return QtFuture::makeReadyFuture();
    QList<qint64> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // A long chain of ranges would be deeper than SQLite parses; scattered ids go as a list.
    constexpr int mostRanges = 32;
    QString ranges;
    int counted = 0;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype last = i;
        // Comparing with "at most one more" rather than "exactly one more" lets a repeated id join
        // the run instead of starting a new range.
        while (last + 1 < sorted.size() && sorted.at(last + 1) <= sorted.at(last) + 1)
            ++last;
        if (!ranges.isEmpty())
            ranges += QStringLiteral(" OR ");
        ranges += QStringLiteral("id BETWEEN %1 AND %2").arg(sorted.at(i)).arg(sorted.at(last));
        i = last + 1;
        // The 33rd range drops all ranges built so far; the list that replaces them is made from
        // the whole sorted input, so no id is lost.
        if (++counted > mostRanges) {
            QStringList listed;
            listed.reserve(sorted.size());
            for (const qint64 id : std::as_const(sorted))
                listed << QString::number(id);
            ranges = QStringLiteral("id IN (%1)").arg(listed.join(u','));
            break;
        }
    }
    return execDiscarding(QStringLiteral("UPDATE sync SET is_sync=1 WHERE %1").arg(ranges));
}

QFuture<void> SyncRepo::httpSynced(const QList<QString> &uuids)
{
    if (uuids.isEmpty())
        return QtFuture::makeReadyFuture();
    return execDiscarding(
        QStringLiteral("UPDATE http_sync SET is_sync=1 WHERE uuid IN ('%1')").arg(quotedList(uuids)));
}

// The document keeps its own uuid and name; the row is matched by entity_uuid alone. SQLite counts
// a matched row as changed even when the values are equal, so false means that the record had no
// unsent document.
QFuture<bool> SyncRepo::replaceUnsentHttpSync(const Sync &row)
{
    const QString sql = QStringLiteral("UPDATE http_sync SET body = '%1', updated_by = %2, updated_at = %3, "
                                       "upload_error = NULL WHERE entity_uuid = '%4' AND is_sync = 0")
                            .arg(sqlEscape(row.bodyText()), QString::number(row.updated_by),
                                 sqlDateTimeOrNull(row.updated_at), sqlEscape(row.entity_uuid));
    return thenOnce(AsyncSQLQuery::exec(sql), [](const QSqlQuery &query) { return query.numRowsAffected() > 0; });
}

// One parked document condemns all unsent ones of the record: of two unsent rows, one with an
// error, both go; with no error on either, both stay. The single arg call fills both places marked
// %1.
QFuture<void> SyncRepo::removeParkedHttpSyncs(const QString &entityUuid)
{
    return execDiscarding(QStringLiteral("DELETE FROM http_sync WHERE is_sync = 0 AND entity_uuid = '%1' AND EXISTS "
                                         "(SELECT 1 FROM http_sync WHERE is_sync = 0 AND upload_error IS NOT NULL "
                                         "AND entity_uuid = '%1')")
                              .arg(sqlEscape(entityUuid)));
}

// The nested selects walk from the order to its receipts, their items, and the items' changes and
// tags, reading the live tables; once those rows are gone, their journal entries can no longer be
// found this way. Each uuid set is paired with its record name, and entries already delivered are
// kept.
QFuture<void> SyncRepo::deleteOrderWithContentSyncs(const QString &orderUuid)
{
    const QString order = sqlEscape(orderUuid);
    const QString receipts = QStringLiteral("SELECT uuid FROM receipt WHERE order_uuid = '%1'").arg(order);
    const QString items = QStringLiteral("SELECT uuid FROM receipt_item WHERE receipt_uuid IN (%1)").arg(receipts);
    const QString changes =
        QStringLiteral("SELECT uuid FROM receipt_item_recipe_change WHERE receipt_item_uuid IN (%1)").arg(items);
    const QString tags = QStringLiteral("SELECT uuid FROM receipt_item_tag WHERE receipt_item_uuid IN (%1)").arg(items);
    return execDiscarding(
        QStringLiteral("DELETE FROM sync WHERE is_sync = 0 AND ( (name = 'order' AND entity_uuid = '%1') OR "
                       "(name = 'receipt' AND entity_uuid IN (%2)) OR (name = 'receipt_item' AND entity_uuid IN (%3)) "
                       "OR (name = 'receipt_item_recipe_change'     AND entity_uuid IN (%4)) OR "
                       "(name = 'receipt_item_tag' AND entity_uuid IN (%5)))")
            .arg(order, receipts, items, changes, tags));
}

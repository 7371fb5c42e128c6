/*
 * Converts between JSON values and SQL, raises failed statements as DBException and writes the
 * change rows of table sync. The uuid and origin columns tie the two writers together:
 * recordChange inserts a row once per uuid and leaves origin NULL for this terminal's own change,
 * and confirmOwnChange later finds that row by the same two columns to store the hub's number.
 * writeBarrier belongs before a read, inTransaction around a group of writes.
 */
#include "services/syncdb/local/journalsql.h"

#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace LocalSync {

// The gap between the two limits goes to a double without loss: 9000000000000001 is past 9e15 but
// below 2^53 (9007199254740992), so it gives false and a double still holds it exactly.
bool bindsWholeAsInteger(qint64 whole)
{
    constexpr qint64 limit = Q_INT64_C(9000000000000000);
    constexpr qint64 doublesHoldAll = Q_INT64_C(1) << 53;
    return (whole > -limit && whole < limit) || whole > doublesHoldAll || whole < -doublesHoldAll;
}

QVariant jsonToSqlValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QVariant(qint64(value.toBool() ? 1 : 0));
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The bound is tested before the cast, which would be undefined for a double outside the
        // qint64 range; NaN and infinity fail the test too.
        if (std::trunc(number) == number && std::fabs(number) < 9e15)
            return QVariant(qint64(number));
        // A whole number read from JSON text is held as the integer it was written as.
        const QVariant held = value.toVariant();
        if (held.typeId() == QMetaType::LongLong && bindsWholeAsInteger(held.toLongLong()))
            return held;
        return QVariant(number);
    }
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Array:
        return QVariant(QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)));
    case QJsonValue::Object:
        return QVariant(QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QVariant();
}

void writeBarrier(const QSqlDatabase &db)
{
    // Run before every read of the outbox and of the feed: kept prepared rather than parsed each time.
    JournalStatements statements(db);
    try {
        statements.execute(QStringLiteral("BEGIN IMMEDIATE"), {});
    } catch (const DBException &) {
        // BEGIN also fails when a transaction is already open here. Going on to the COMMIT would
        // then end the caller's transaction early.
        return;
    }
    try {
        statements.execute(QStringLiteral("COMMIT"), {});
    } catch (const DBException &) {
    }
}

QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    // Rows are read once, in order: the driver then holds only the current one.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DBException(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DBException(query.lastError());
    return query;
}

void inTransaction(const std::function<void(const QSqlDatabase &db)> &body)
{
    QSqlDatabase db = DbConnections::database();
    const QSqlError begun = DbTuning::beginImmediate(db);
    if (begun.isValid())
        throw DBException(begun);
    try {
        body(db);
    } catch (...) {
        db.rollback();
        throw;
    }
    // A commit that fails can leave the transaction open, and the next BEGIN on this connection
    // would then fail; the rollback ends it.
    if (const QSqlError failed = DbTuning::commit(db); failed.isValid()) {
        db.rollback();
        throw DBException(failed);
    }
}

void appendJsonString(QByteArray &out, const QString &text)
{
    // Text without control characters, quotes, backslashes or surrogates goes as its UTF-8; anything else
    // is left to the document writer, so that escapes come out as it writes them.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'"' || u == u'\\' || c.isSurrogate()) {
            // QJsonDocument writes only arrays and objects at the top, so the text travels in an
            // array of one and the brackets are cut off: a"b becomes ["a\"b"], of which the 6
            // middle bytes stay. Nothing was appended before this point.
            const QByteArray one = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
            out += QByteArrayView(one).sliced(1, one.size() - 2);
            return;
        }
    }
    out += '"';
    out += text.toUtf8();
    out += '"';
}

QJsonObject rowToJson(const QSqlQuery &query)
{
    return RowColumns(query).rowToJson(query);
}

RowColumns::RowColumns(const QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        m_names << record.fieldName(i);
        m_byName << i;
    }
    std::sort(m_byName.begin(), m_byName.end(), [this](int a, int b) { return m_names.at(a) < m_names.at(b); });
}

QJsonObject RowColumns::rowToJson(const QSqlQuery &query) const
{
    QJsonObject row;
    for (const int i : m_byName) {
        const QVariant value = query.value(i);
        // A NULL column can come back as a valid variant of the column's type, so the query itself
        // is asked as well.
        if (!value.isValid() || query.isNull(i))
            row.insert(m_names.at(i), QJsonValue::Null);
        else
            row.insert(m_names.at(i), QJsonValue::fromVariant(value));
    }
    return row;
}

qint64 recordChange(JournalStatements &statements, const QString &uuid, const QString &origin,
                    const QString &entityUuid, const Change &change, const QJsonObject &body, bool isSync)
{
    const QString updatedAt =
        QDateTime::fromSecsSinceEpoch(change.updated_at, Qt::UTC).toString(Qt::ISODateWithMs);
    // Only a null origin becomes SQL NULL. An empty but non-null one is stored as text, and
    // confirmOwnChange would not match that row.
    const QVariant originValue = origin.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(origin);
    QSqlQuery &query = statements.run(
        QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at, origin) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(uuid) DO NOTHING"),
        {uuid, entityUuid, change.table, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)),
         isSync ? 1 : 0, change.updated_by, updatedAt, originValue});
    // Checked before the id is read: after a skipped duplicate, lastInsertId() could still give
    // the row of an earlier insert.
    if (query.numRowsAffected() <= 0)
        return 0;
    return query.lastInsertId().toLongLong();
}

bool confirmOwnChange(JournalStatements &statements, const Change &change)
{
    if (change.uuid.isEmpty())
        return false;
    // A change taken over from another origin is left alone even when its uuid matches. SQLite
    // counts matched rows, so confirming the same change twice gives true both times.
    QSqlQuery &query = statements.run(QStringLiteral("UPDATE sync SET master_seq = ? WHERE uuid = ? AND origin IS NULL"),
                                      {change.seq, change.uuid});
    return query.numRowsAffected() > 0;
}

} // namespace LocalSync

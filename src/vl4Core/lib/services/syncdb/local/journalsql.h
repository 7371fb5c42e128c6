#pragma once

#include "services/syncdb/local/change.h"
#include "services/syncdb/local/journalstatements.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

// The statement helpers on which every SQL of the sync journal rests. They work on the connection they
// are given, which belongs to the calling thread.
namespace LocalSync {

// The value to bind for a JSON value: flags as 1/0, whole numbers as 64-bit integers when bindsWholeAsInteger
// says so, other numbers as doubles, arrays and objects as their compact JSON text, null and undefined
// as SQL NULL.
QVariant jsonToSqlValue(const QJsonValue &value);

// Whether a whole number is bound as an integer: below 9e15, and past 2^53, where a double no longer
// holds every whole number and only one held as an integer (read from JSON text: an id near 2^63) keeps
// its value.
bool bindsWholeAsInteger(qint64 whole);

// Waits for a write transaction that another connection holds to end, so that the journal read that
// follows sees what was committed just before. Does nothing inside an open transaction; never fails.
void writeBarrier(const QSqlDatabase &db);

// Prepares the statement, binds the values in order and executes it; throws DBException on failure.
QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// Runs the body in one write transaction (BEGIN IMMEDIATE) on the calling thread's connection: a
// throwing body rolls back and the exception goes on; a failing begin or commit throws DBException.
void inTransaction(const std::function<void(const QSqlDatabase &db)> &body);

// Appends a text as a JSON string, as QJsonDocument writes it.
void appendJsonString(QByteArray &out, const QString &text);

// The current row of an executed query, every column under its name, SQL NULL as JSON null.
QJsonObject rowToJson(const QSqlQuery &query);

// The columns of an executed query, read once for reading many of its rows.
class RowColumns
{
public:
    explicit RowColumns(const QSqlQuery &query);
    QJsonObject rowToJson(const QSqlQuery &query) const;

private:
    QStringList m_names;
    // Column indexes in the order of their names, the order a JSON object keeps its keys in: the
    // object is then built by appending.
    QList<int> m_byName;
};

// Records one change in table sync; a null origin records it as this terminal's own. Returns the new
// row's id, or 0 when a change with this uuid is already recorded.
qint64 recordChange(JournalStatements &statements, const QString &uuid, const QString &origin,
                    const QString &entityUuid, const Change &change, const QJsonObject &body, bool isSync);

// Stores the hub's sequence number on this terminal's own change of the change's uuid; true when the
// change was one of ours (the hub's feed brought it back, which confirms its delivery).
bool confirmOwnChange(JournalStatements &statements, const Change &change);

} // namespace LocalSync

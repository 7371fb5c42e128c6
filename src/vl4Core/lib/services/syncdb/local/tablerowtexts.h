#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct sqlite3_stmt;

namespace LocalSync {

// Every row of one table as its compact JSON text, read straight from SQLite for a snapshot: the text is
// byte for byte the one QJsonDocument writes for the row as the Qt driver reads it (columns by name,
// SQL NULL as null), without the driver's values being made for every column of every row.
class TableRowTexts
{
public:
    // Runs "SELECT * FROM `table`" on the connection; throws DBException when it cannot. The table name
    // must come from the schema.
    TableRowTexts(const QSqlDatabase &db, const QString &table);
    ~TableRowTexts();

    TableRowTexts(const TableRowTexts &) = delete;
    TableRowTexts &operator=(const TableRowTexts &) = delete;

    // Steps to the next row; false after the last. Throws DBException on failure.
    bool next();
    // The current row's text; the view holds until the next call.
    QByteArrayView textView();
    QByteArray text() { return textView().toByteArray(); }
    // A column of the current row as the Qt driver reads a text; null for a column the table lacks.
    QString value(const QString &column) const;

private:
    QString textAt(int column) const;

    sqlite3_stmt *m_statement = nullptr;
    QStringList m_names;
    // Column indexes in the order of their names, the order QJsonObject keeps its keys in, and per place
    // the key as JSON text followed by a colon.
    QList<int> m_byName;
    QList<QByteArray> m_keyTexts;
    // Where a row is written, kept between rows so that each costs one allocation of its size.
    QByteArray m_scratch;
};

} // namespace LocalSync

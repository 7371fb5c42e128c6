#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace TestSupport {

// Row writing shared by the point database fixtures.

// Inserts one row with bound values. Columns the schema requires (NOT NULL without a default)
// that the row leaves out or gives as NULL get a neutral value: `neutralTime` for a time column
// ("..._at"), empty text for a text column, 0 for the rest. False, with a warning, on failure.
bool insertRow(const QSqlDatabase &db, const QString &table, const QVariantMap &values, const QString &neutralTime);

// Runs one statement; false, with a warning, on failure.
bool execSql(const QSqlDatabase &db, const QString &sql);
// Runs the statements in order up to the first that fails; false, with a warning, on failure.
bool execAll(const QSqlDatabase &db, const QStringList &statements);

// The defaults with the given values laid over them.
QVariantMap merged(QVariantMap defaults, const QVariantMap &values);

} // namespace TestSupport

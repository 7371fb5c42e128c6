#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// The statements the databases need beyond plain queries.
class DbTuning
{
public:
    // Switches the database to write-ahead logging (a property of the file, so every per-thread
    // connection works in the same mode) and logs the outcome.
    static void applyPragmas(const QSqlDatabase &db);

    // Opens a write transaction that takes the write lock at once; the caller commits or rolls back
    // on the same connection. Returns an empty error on success. Refused on the GUI thread, which
    // never writes in a transaction of its own.
    static QSqlError beginImmediate(const QSqlDatabase &db);

    // Writes a compacted copy of the database to the file at the path, replacing it.
    // Returns an empty error on success.
    static QSqlError vacuumInto(const QSqlDatabase &db, const QString &path);
};

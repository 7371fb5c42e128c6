#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// An SQLite file in a temporary folder on a connection of its own, for tests that read
// records from rows. A row is any SELECT, so a test can shape the columns (missing,
// NULL, of another type) without a schema.
class RecordRows
{
public:
    RecordRows();
    ~RecordRows();

    QSqlDatabase database() const;
    // Runs `sql` and leaves the query on its first row; fails the test when it cannot.
    QSqlQuery firstRow(const QString &sql) const;
    // Runs a statement that returns no rows (CREATE, INSERT); fails the test on error.
    void exec(const QString &sql) const;

private:
    QTemporaryDir m_dir;
    QString m_connection;
};

} // namespace TestSupport

#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// A data folder of the terminal in a temporary folder, for the tests of the log store: the log
// database lies at logsDbPath() while it lives. The test reads the file on a connection of its own.
class LogStoreFixture
{
public:
    LogStoreFixture();
    ~LogStoreFixture();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const;
    // The test's own connection to the file.
    QSqlDatabase db() const;
    bool exec(const QString &sql) const;
    // The first column of every row of the statement.
    QVariantList column(const QString &sql) const;
    QVariant value(const QString &sql) const;
    QStringList tables() const;

private:
    QTemporaryDir m_dir;
    QString m_connection;
};

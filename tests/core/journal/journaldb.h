#pragma once

#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// A point database in a temporary folder with the tables the journal and its repositories touch,
// opened on the default connection and registered for the per-thread connections.
class JournalDb
{
public:
    JournalDb()
    {
        QSqlDatabase db = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
                              ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.close();
        db.setDatabaseName(path());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        DbConnections::instance().setMainSettings(db);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path()));
        DbTuning::applyPragmas(db);
        for (const QString &statement : schema())
            exec(statement);
    }

    QString path() const { return m_dir.filePath(QStringLiteral("point.db")); }

    static QSqlQuery exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database());
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query;
    }

    // The first value of the first row; the one bound value, when given, is ":body".
    static QVariant scalar(const QString &sql, const QVariant &body = QVariant())
    {
        QSqlQuery query(QSqlDatabase::database());
        query.prepare(sql);
        if (body.isValid())
            query.bindValue(QStringLiteral(":body"), body);
        if (!query.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query.next() ? query.value(0) : QVariant();
    }

    static QStringList schema()
    {
        return {
            QStringLiteral("CREATE TABLE IF NOT EXISTS sync (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL, "
                           "entity_uuid TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL, is_sync NUMERIC NOT NULL, "
                           "updated_by INTEGER, updated_at INTEGER, origin TEXT, master_seq INTEGER, upload_error TEXT)"),
            QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS sync_uuid ON sync (uuid)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS sync_unsent ON sync (id) WHERE is_sync = 0"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS sync_entity_uuid ON sync (entity_uuid)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS http_sync (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT "
                           "NULL, entity_uuid TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL, is_sync NUMERIC NOT "
                           "NULL, updated_by INTEGER, updated_at INTEGER, upload_error TEXT)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS config (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at "
                           "INTEGER, UNIQUE(key) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS receipt (uuid TEXT NOT NULL, order_uuid TEXT, "
                           "UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_item (uuid TEXT NOT NULL, receipt_uuid TEXT, "
                           "UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_item_recipe_change (uuid TEXT NOT NULL, "
                           "receipt_item_uuid TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS receipt_item_tag (uuid TEXT NOT NULL, receipt_item_uuid TEXT, "
                           "UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS kkt_task (uuid TEXT PRIMARY KEY, type TEXT NOT NULL, name TEXT "
                           "NOT NULL, body TEXT NOT NULL, legal_entity_uuid TEXT, kkt_uuid TEXT, kkt_name TEXT, "
                           "terminal_user_id INTEGER, created_terminal_user_id INTEGER, receipt_uuid TEXT, status TEXT "
                           "NOT NULL, attempts INTEGER NOT NULL, answer TEXT, result TEXT, error_code INTEGER, "
                           "error_message TEXT, is_completed NUMERIC NOT NULL, completed_at INTEGER, created_by INTEGER, "
                           "created_at INTEGER NOT NULL, updated_at INTEGER, UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS scanner (uuid TEXT NOT NULL, name TEXT, terminal_user_id "
                           "INTEGER, created_at TEXT, updated_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS scale (uuid TEXT NOT NULL, name TEXT, terminal_user_id INTEGER, "
                           "created_at TEXT, updated_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS acquiring (uuid TEXT NOT NULL, name TEXT, terminal_user_id "
                           "INTEGER, created_at TEXT, updated_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS order_screen_app (uuid TEXT NOT NULL, name TEXT, "
                           "terminal_user_id INTEGER, created_at TEXT, updated_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON "
                           "CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS `order` (uuid TEXT NOT NULL, number INTEGER, shift_uuid TEXT, "
                           "created_at TEXT, closed_at TEXT, deleted_at TEXT, UNIQUE(uuid) ON CONFLICT REPLACE)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS shift (uuid TEXT NOT NULL, created_at TEXT, closed_at TEXT, "
                           "UNIQUE(uuid) ON CONFLICT REPLACE)"),
        };
    }

private:
    QTemporaryDir m_dir;
};

#include "services/logs/logmigrations.h"

#include <QSqlQuery>

bool InitLogMigration::up(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral(
               "CREATE TABLE IF NOT EXISTS migrations (id INTEGER PRIMARY KEY AUTOINCREMENT,name TEXT NOT NULL)"))
        && query.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS logs (id INTEGER PRIMARY KEY AUTOINCREMENT,timestamp INTEGER NOT NULL,level "
            "INTEGER NOT NULL,message TEXT NOT NULL,file TEXT,line NUMERIC NOT NULL,function TEXT NOT NULL,is_sync "
            "INTEGER NOT NULL)"));
}

bool InitLogMigration::down(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    const bool migrations = query.exec(QStringLiteral("DROP TABLE IF EXISTS migrations"));
    const bool logs = query.exec(QStringLiteral("DROP TABLE IF EXISTS logs"));
    return migrations && logs;
}

bool LogCategoryMigration::up(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("ALTER TABLE logs ADD COLUMN category TEXT"));
}

bool LogCategoryMigration::down(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("ALTER TABLE logs DROP COLUMN category"));
}

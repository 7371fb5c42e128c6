#include "services/db/migrations/kkttaskmigration.h"

#include "services/db/migrations/migrationframe.h"

#include <QVariant>

namespace {
const QString kTable = QStringLiteral("kkt_task");
}

QString KktTaskMigration::name() const
{
    return QStringLiteral("KktTaskMigration");
}

bool KktTaskMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("KktTaskMigration::up"), __FILE__);
    f.start(QStringLiteral("up"));

    if (!f.exec(QStringLiteral("SELECT COUNT(*) FROM kkt_task")))
        return false;
    const bool hasRows = f.query().next() && f.query().value(0).toLongLong() > 0;

    // SQLite adds a NOT NULL column without a default only to an empty table; the commands that a
    // register already holds move into the new form with a rebuild instead.
    const bool needsNotNullColumns = !f.columnExists(kTable, QStringLiteral("kkt_uuid"))
                                     || !f.columnExists(kTable, QStringLiteral("created_at"));
    if (hasRows && needsNotNullColumns) {
        if (!rebuild(f))
            return false;
        return f.end(QStringLiteral("up"));
    }

    const struct
    {
        const char *column;
        const char *sql;
    } additions[] = {
        {"kkt_uuid", "ALTER TABLE kkt_task ADD COLUMN kkt_uuid TEXT NOT NULL"},
        {"completed_at", "ALTER TABLE kkt_task ADD COLUMN completed_at INTEGER"},
        {"created_by", "ALTER TABLE kkt_task ADD COLUMN created_by INTEGER"},
        {"created_at", "ALTER TABLE kkt_task ADD COLUMN created_at INTEGER NOT NULL"},
        {"updated_at", "ALTER TABLE kkt_task ADD COLUMN updated_at INTEGER"},
    };
    for (const auto &addition : additions) {
        if (!f.columnExists(kTable, QString::fromLatin1(addition.column)) && !f.exec(QString::fromLatin1(addition.sql)))
            return false;
    }
    if (f.columnExists(kTable, QStringLiteral("kkt_fiskalnumber"))
        && !f.exec(QStringLiteral("ALTER TABLE kkt_task DROP COLUMN kkt_fiskalnumber")))
        return false;
    if (f.columnExists(kTable, QStringLiteral("timestamp"))
        && !f.exec(QStringLiteral("ALTER TABLE kkt_task DROP COLUMN timestamp")))
        return false;
    return f.end(QStringLiteral("up"));
}

bool KktTaskMigration::rebuild(MigrationFrame &f)
{
    // Existing commands keep every value; the register uuid that they never had is empty, and the
    // creation time is the old timestamp.
    const auto sourceOr = [&f](const QString &column, const QString &fallback) {
        return f.columnExists(kTable, column) ? column : fallback;
    };
    const QString kktUuid = sourceOr(QStringLiteral("kkt_uuid"), QStringLiteral("''"));
    const QString completedAt = sourceOr(QStringLiteral("completed_at"), QStringLiteral("NULL"));
    const QString createdBy = sourceOr(QStringLiteral("created_by"), QStringLiteral("NULL"));
    const QString createdAt = sourceOr(QStringLiteral("created_at"), sourceOr(QStringLiteral("timestamp"), QStringLiteral("0")));
    const QString updatedAt = sourceOr(QStringLiteral("updated_at"), QStringLiteral("NULL"));

    return f.exec(QStringLiteral(
               "CREATE TABLE kkt_task_rebuilt (uuid TEXT PRIMARY KEY,kkt_name TEXT NOT NULL,name TEXT NOT NULL,"
               "body TEXT NOT NULL,answer TEXT DEFAULT '{}',error_code INTEGER,error_message TEXT,"
               "is_completed NUMERIC NOT NULL,kkt_uuid TEXT NOT NULL,completed_at INTEGER,created_by INTEGER,"
               "created_at INTEGER NOT NULL,updated_at INTEGER,UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)"))
           && f.exec(QStringLiteral("INSERT INTO kkt_task_rebuilt (uuid, kkt_name, name, body, answer, error_code, "
                                    "error_message, is_completed, kkt_uuid, completed_at, created_by, created_at, "
                                    "updated_at) SELECT uuid, kkt_name, name, body, answer, error_code, error_message, "
                                    "is_completed, %1, %2, %3, %4, %5 FROM kkt_task")
                         .arg(kktUuid, completedAt, createdBy, createdAt, updatedAt))
           && f.exec(QStringLiteral("DROP TABLE kkt_task"))
           && f.exec(QStringLiteral("ALTER TABLE kkt_task_rebuilt RENAME TO kkt_task"));
}

bool KktTaskMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f(db, name(), QStringLiteral("KktTaskMigration::down"), __FILE__);
    f.start(QStringLiteral("down"));
    for (const char *sql : {"ALTER TABLE kkt_task DROP COLUMN kkt_uuid", "ALTER TABLE kkt_task DROP COLUMN completed_at",
                            "ALTER TABLE kkt_task DROP COLUMN created_by", "ALTER TABLE kkt_task DROP COLUMN created_at",
                            "ALTER TABLE kkt_task DROP COLUMN updated_at",
                            "ALTER TABLE kkt_task ADD COLUMN kkt_fiskalnumber TEXT NOT NULL",
                            "ALTER TABLE kkt_task ADD COLUMN timestamp INTEGER NOT NULL"})
        f.execIgnoringResult(QString::fromLatin1(sql));
    return f.end(QStringLiteral("down"));
}

/*
 * Frees the name kkt_task by renaming the existing table to kkt_task_raw, then creates a new
 * kkt_task with a different layout. It also adds kkt_task_uuid to the renamed table and
 * shift_state to kkt. Up uses the inherited statement list, while down needs its own logic to tell
 * which table bears the name.
 */
#include "services/db/migrations/remotetaskmigration.h"

// The rename has to come before the CREATE: with the old kkt_task still there, IF NOT EXISTS would
// succeed without creating anything.
RemoteTaskMigration::RemoteTaskMigration()
    : StatementMigration({QStringLiteral("RemoteTaskMigration"), QStringLiteral("RemoteTaskMigration"),
                          QStringLiteral("RemoteTaskMigration"), __FILE__},
                         {
                             "ALTER TABLE kkt_task RENAME TO kkt_task_raw",
                             "ALTER TABLE kkt_task_raw ADD COLUMN kkt_task_uuid TEXT",
                             "ALTER TABLE kkt ADD COLUMN shift_state TEXT",
                             createTaskTableSql(),
                         },
                         {})
{
}

// status, attempts and is_completed are required and have no defaults, so each insert must supply
// them.
QString RemoteTaskMigration::createTaskTableSql()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS kkt_task (uuid TEXT PRIMARY KEY,type TEXT NOT NULL,name TEXT NOT NULL,"
        "body TEXT NOT NULL,legal_entity_uuid TEXT,kkt_uuid TEXT,kkt_name TEXT,terminal_user_id INTEGER,"
        "created_terminal_user_id INTEGER,receipt_uuid TEXT,status TEXT NOT NULL,attempts INTEGER NOT NULL,"
        "answer TEXT,result TEXT,error_code INTEGER,error_message TEXT,is_completed NUMERIC NOT NULL,"
        "completed_at INTEGER,created_by INTEGER,created_at INTEGER NOT NULL,updated_at INTEGER,"
        "UNIQUE (\"uuid\" ASC) ON CONFLICT REPLACE)");
}

bool RemoteTaskMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f = frame(db, QStringLiteral("down"));
    f.start(QStringLiteral("down"));
    f.execIgnoringResult(QStringLiteral("ALTER TABLE kkt DROP COLUMN shift_state"));
    // Without `kkt_task_raw` the rename never happened and `kkt_task` still holds the raw commands.
    if (f.columnExists(QStringLiteral("kkt_task_raw"), QStringLiteral("uuid"))) {
        // The new table must go first, since the rename below fails while the name kkt_task is
        // taken. Its rows are lost.
        f.execIgnoringResult(QStringLiteral("DROP TABLE IF EXISTS kkt_task"));
        f.execIgnoringResult(QStringLiteral("ALTER TABLE kkt_task_raw DROP COLUMN kkt_task_uuid"));
        f.execIgnoringResult(QStringLiteral("ALTER TABLE kkt_task_raw RENAME TO kkt_task"));
    }
    return f.end(QStringLiteral("down"));
}

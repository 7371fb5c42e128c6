/*
 * Runs the statement lists that derived migrations pass to the constructor. Both directions open a
 * frame, work through their list in order and return the result of end(), but only up can stop
 * early.
 */
#include "services/db/migrations/statementmigration.h"

StatementMigration::StatementMigration(MigrationIdentity identity, QList<MigrationStatement> upStatements,
                                       QStringList downStatements)
    : m_identity(std::move(identity)), m_up(std::move(upStatements)), m_down(std::move(downStatements))
{
}

// Builds the function name from class and step, so "OrderDeliveryMigration" and "up" give
// "OrderDeliveryMigration::up". Derived classes with their own down use it too.
MigrationFrame StatementMigration::frame(const QSqlDatabase &db, const QString &step) const
{
    return MigrationFrame(db, m_identity.label, m_identity.className + QStringLiteral("::") + step,
                          m_identity.file);
}

bool StatementMigration::up(const QSqlDatabase &db)
{
    MigrationFrame f = frame(db, QStringLiteral("up"));
    f.start(QStringLiteral("up"));
    // std::as_const keeps the loop from detaching the shared Qt list.
    for (const MigrationStatement &statement : std::as_const(m_up)) {
        switch (statement.outcome) {
        case MigrationStatement::Outcome::Ignored:
            f.execIgnoringResult(statement.sql);
            break;
        case MigrationStatement::Outcome::ExaminedMsg:
            // A failure here or in the Examined case leaves the later statements unrun and skips
            // end().
            if (!f.exec(statement.sql, MigrationFrame::ErrorForm::Msg))
                return false;
            break;
        case MigrationStatement::Outcome::Examined:
            if (!f.exec(statement.sql))
                return false;
            break;
        }
    }
    return f.end(QStringLiteral("up"));
}

bool StatementMigration::down(const QSqlDatabase &db)
{
    MigrationFrame f = frame(db, QStringLiteral("down"));
    f.start(QStringLiteral("down"));
    for (const QString &sql : std::as_const(m_down))
        f.execIgnoringResult(sql);
    return f.end(QStringLiteral("down"));
}

#pragma once

#include "services/db/migrations/imigration.h"
#include "services/db/migrations/migrationframe.h"

#include <QList>
#include <QStringList>

// One statement of a step and how its result counts.
struct MigrationStatement
{
    enum class Outcome {
        Examined,   // a failure ends the step with the "db-error=" record
        ExaminedMsg, // a failure ends the step with the "msg=" record
        Ignored,    // the step goes on whatever the statement returns
    };

    MigrationStatement(const char *text, Outcome how = Outcome::Examined)
        : sql(QString::fromUtf8(text)), outcome(how)
    {
    }
    MigrationStatement(QString text, Outcome how = Outcome::Examined) : sql(std::move(text)), outcome(how) {}

    QString sql;
    Outcome outcome;
};

// Who a step is: its class name (for the function names of its records), its stored name, the label
// of its records and its source file.
struct MigrationIdentity
{
    QString className;
    QString storedName;
    QString label;
    const char *file;
};

// A step that is nothing but its statements: up runs them in order and stops at the first examined
// one that fails; down runs its own, each result ignored.
class StatementMigration : public IMigration
{
public:
    QString name() const override { return m_identity.storedName; }
    bool up(const QSqlDatabase &db) override;
    bool down(const QSqlDatabase &db) override;

protected:
    StatementMigration(MigrationIdentity identity, QList<MigrationStatement> upStatements,
                       QStringList downStatements);

    MigrationFrame frame(const QSqlDatabase &db, const QString &step) const;
    const MigrationIdentity &identity() const { return m_identity; }

private:
    MigrationIdentity m_identity;
    QList<MigrationStatement> m_up;
    QStringList m_down;
};

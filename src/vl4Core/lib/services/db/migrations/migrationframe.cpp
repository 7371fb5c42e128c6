#include "services/db/migrations/migrationframe.h"

#include "services/db/migrations/imigration.h"
#include "services/logs/writelog.h"
#include "shared/quoting.h"

#include <QDebug>
#include <QSqlError>

MigrationFrame::MigrationFrame(const QSqlDatabase &db, QString label, QString function, const char *file)
    : m_query(db), m_label(std::move(label)), m_function(std::move(function)), m_file(file)
{
}

void MigrationFrame::log(const QString &text, int level) const
{
    writeLog(text, QString::fromUtf8(m_file), m_function, __LINE__, level);
}

void MigrationFrame::start(const QString &step)
{
    log(QStringLiteral("[DB] op=migrate msg=%1:%2 start").arg(m_label, step), LogLevel::Debug);
}

bool MigrationFrame::end(const QString &step)
{
    log(QStringLiteral("[DB] op=migrate msg=%1:%2 end").arg(m_label, step), LogLevel::Debug);
    return true;
}

bool MigrationFrame::exec(const QString &sql, ErrorForm form)
{
    if (m_query.exec(sql))
        return true;
    reportError(form);
    return false;
}

void MigrationFrame::execIgnoringResult(const QString &sql)
{
    m_query.exec(sql);
}

void MigrationFrame::reportError(ErrorForm form) const
{
    const QString prefix = form == ErrorForm::Msg ? QStringLiteral("[DB] op=migrate status=error msg=")
                                                  : QStringLiteral("[DB] op=migrate status=error db-error=");
    log(prefix + quoted(m_query.lastError().text()), LogLevel::Warning);
}

bool MigrationFrame::columnExists(const QString &table, const QString &column)
{
    return IMigration::columnExists(m_query, table, column);
}

bool MigrationFrame::resetSyncMarks()
{
    if (IMigration::resetSyncMarks(m_query))
        return true;
    reportError();
    return false;
}

bool MigrationFrame::resetLastUpdateToZero(const QString &sql)
{
    return exec(sql);
}

QString MigrationFrame::quoted(const QString &text)
{
    return Quoting::debugQuoted(text);
}

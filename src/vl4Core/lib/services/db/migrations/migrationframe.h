#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The shape every step's up and down share: the start and end records, one query for all of the
// step's statements, and the error record of the first statement that fails.
class MigrationFrame
{
public:
    // Which text an error record begins with.
    enum class ErrorForm { DbError, Msg };

    // `label` names the step in the records, `function` is "Class::up" or "Class::down" and `file`
    // the step's source file.
    MigrationFrame(const QSqlDatabase &db, QString label, QString function, const char *file);

    void start(const QString &step);
    bool end(const QString &step);
    void log(const QString &text, int level) const;

    // Runs one statement; on failure writes the error record and answers false.
    bool exec(const QString &sql, ErrorForm form = ErrorForm::DbError);
    // Runs one statement whose result does not decide the step.
    void execIgnoringResult(const QString &sql);
    // Writes the error record with the query's last error.
    void reportError(ErrorForm form = ErrorForm::DbError) const;

    bool columnExists(const QString &table, const QString &column);
    // The current form of the sync-mark reset, with the error record on failure.
    bool resetSyncMarks();
    // The older form: only the cloud download mark, as an epoch number.
    bool resetLastUpdateToZero(const QString &sql = QStringLiteral("UPDATE config SET value = 0 WHERE key = 'last_update'"));

    QSqlQuery &query() { return m_query; }

    // A text written as the log records write values: in double quotes, with escapes.
    static QString quoted(const QString &text);

private:
    QSqlQuery m_query;
    QString m_label;
    QString m_function;
    const char *m_file;
};

#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// One schema step of the point database. Its name() is what table `migrations` records, so it is
// stored data: the text never changes, also where it differs from the class name.
class IMigration
{
public:
    virtual ~IMigration() = default;

    virtual QString name() const = 0;
    virtual bool up(const QSqlDatabase &db) = 0;
    virtual bool down(const QSqlDatabase &db) = 0;

    // Whether `table` has `column`; false as well for a missing table or a statement that fails.
    static bool columnExists(QSqlQuery &query, const QString &table, const QString &column);

    // Makes the next cloud download and the next LAN greeting start from scratch.
    // True only when both statements succeeded; the query then holds no error.
    static bool resetSyncMarks(QSqlQuery &query);
};

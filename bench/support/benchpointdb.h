#pragma once

#include "services/db/dbservice.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The point database of a benchmark: migrated to the current schema in a temporary folder by the
// real DBService, with the log and the failure dialog silenced so that neither is timed. Made after
// the application object.
class BenchPointDb
{
public:
    BenchPointDb();

    QSqlDatabase database() const { return m_service->database(); }

    // Runs one statement; on failure prints its start and the error, and answers false.
    bool run(const QString &sql) const;

    // How addMenu names and dates its positions.
    enum MenuOption {
        PlainNames = 0,
        // Every tenth position is "Борщ <i>" instead of "Позиция <i>", for a search by name.
        SoupEveryTenth = 1,
        // Position i is updated at 1700000000 + i instead of 1.
        UpdatedInTurn = 2,
    };

    // Fills the menu with `count` active positions in one statement: id i from 1, uuid "m<i>",
    // category i % categories, price 100 × i, sort position i % 97, created at 1, named and updated
    // as `options` say. On failure prints the error and answers false.
    bool addMenu(int count, int categories, int options = PlainNames) const;

    // The common table expression n(i) counting i from 1 to count, put before an INSERT ... SELECT
    // that fills a table with count rows in one statement.
    static QString numbers(int count);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DBService> m_service;
};

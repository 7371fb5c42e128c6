#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class DBService;

namespace TestSupport {

// A point database brought to the current schema by the real DBService, in a temporary folder that
// goes away with the fixture. While the fixture lives the database is Qt's default connection, as it
// is in the running program. One fixture at a time per process.
class PointDbFixture
{
public:
    PointDbFixture();
    ~PointDbFixture();

    PointDbFixture(const PointDbFixture &) = delete;
    PointDbFixture &operator=(const PointDbFixture &) = delete;

    // False when the folder could not be made or the migration failed.
    bool isValid() const { return m_valid; }
    QString dataDir() const { return m_dir.path(); }
    QString dbPath() const;
    QSqlDatabase database() const;
    DBService *service() const { return m_service.get(); }

    // Closes and unregisters Qt's default connection (what a DBService leaves registered).
    static void releaseDefaultConnection();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DBService> m_service;
    std::function<void(const QString &)> m_previousReporter;
    bool m_valid = false;
};

} // namespace TestSupport

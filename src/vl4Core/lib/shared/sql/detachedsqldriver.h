#pragma once

#include <QSqlDriver>

// The driver behind detached results: it has no database, supports no feature and creates no
// results. One instance serves the whole process and is never destroyed, so a detached result held
// until the very end of the process still has its driver.
class DetachedSqlDriver : public QSqlDriver
{
    Q_OBJECT
public:
    static DetachedSqlDriver *instance();

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &options) override;
    void close() override;
    QSqlResult *createResult() const override;

private:
    DetachedSqlDriver() = default;
};

#include "shared/sql/detachedsqldriver.h"

DetachedSqlDriver *DetachedSqlDriver::instance()
{
    static DetachedSqlDriver *const driver = new DetachedSqlDriver;
    return driver;
}

bool DetachedSqlDriver::hasFeature(DriverFeature) const
{
    return false;
}

bool DetachedSqlDriver::open(const QString &, const QString &, const QString &, const QString &, int, const QString &)
{
    return false;
}

void DetachedSqlDriver::close() {}

QSqlResult *DetachedSqlDriver::createResult() const
{
    return nullptr;
}

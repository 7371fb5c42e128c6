#include "benchpointdb.h"

#include "services/logs/writelog.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

BenchPointDb::BenchPointDb()
{
    setLogSink([](const QString &, const QString &, const QString &, int, int) {});
    DBService::setFailureReporter([](const QString &) {});
    m_service = std::make_unique<DBService>(m_dir.path());
    m_service->run();
}

bool BenchPointDb::run(const QString &sql) const
{
    QSqlQuery query(database());
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql.left(200)), qPrintable(query.lastError().text()));
    return false;
}

QString BenchPointDb::numbers(int count)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
}

#include "logstorefixture.h"

#include "appdatahome.h"
#include "shared/kktlogsarchive.h"

#include <QUuid>

LogStoreFixture::LogStoreFixture()
    : m_connection(QStringLiteral("log-store-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    TestSupport::useDataHome(m_dir.path());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(logsDbPath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    db.open();
}

LogStoreFixture::~LogStoreFixture()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QString LogStoreFixture::path() const
{
    return logsDbPath();
}

QSqlDatabase LogStoreFixture::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool LogStoreFixture::exec(const QString &sql) const
{
    QSqlQuery query(db());
    return query.exec(sql);
}

QVariantList LogStoreFixture::column(const QString &sql) const
{
    QVariantList values;
    QSqlQuery query(db());
    if (query.exec(sql))
        while (query.next())
            values.append(query.value(0));
    return values;
}

QVariant LogStoreFixture::value(const QString &sql) const
{
    const QVariantList values = column(sql);
    return values.isEmpty() ? QVariant() : values.first();
}

QStringList LogStoreFixture::tables() const
{
    QStringList names;
    for (const QVariant &name :
         column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                               "ORDER BY name")))
        names.append(name.toString());
    return names;
}

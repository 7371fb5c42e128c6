#include "appdatahome.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace TestSupport {

namespace {

const QString kOrganization = QStringLiteral("Velmora");
const QString kApplication = QStringLiteral("Velmora Waiter V4");

} // namespace

QString pointDbPath(const QString &dataHome)
{
    return QDir(dataHome).filePath(kOrganization + u'/' + kApplication + QStringLiteral("/point.db"));
}

void useDataHome(const QString &dataHome)
{
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    // The platform settings live beside the data; the update check stays off the network.
    qputenv("XDG_CONFIG_HOME", QDir(dataHome).filePath(QStringLiteral("config")).toUtf8());
    QCoreApplication::setOrganizationName(kOrganization);
    QCoreApplication::setApplicationName(kApplication);
    QSettings().setValue(QStringLiteral("updater/host"), QString());
}

int countRows(const QString &dbPath, const QString &table)
{
    const QString connection = QStringLiteral("count-rows");
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) && query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

} // namespace TestSupport

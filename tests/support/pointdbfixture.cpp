#include "pointdbfixture.h"

#include "services/db/dbservice.h"
#include "shared/exceptions/appexception.h"

namespace TestSupport {

PointDbFixture::PointDbFixture()
{
    if (!m_dir.isValid())
        return;
    // A failure must never open a message box in a test.
    m_previousReporter = DBService::setFailureReporter([](const QString &) {});
    m_service = std::make_unique<DBService>(m_dir.path());
    try {
        m_service->run();
        m_valid = true;
    } catch (const AppException &) {
        m_valid = false;
    }
}

PointDbFixture::~PointDbFixture()
{
    m_service.reset();
    releaseDefaultConnection();
    DBService::setFailureReporter(std::move(m_previousReporter));
}

QString PointDbFixture::dbPath() const
{
    return m_service ? m_service->path() : QString();
}

QSqlDatabase PointDbFixture::database() const
{
    return QSqlDatabase::database();
}

void PointDbFixture::releaseDefaultConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

} // namespace TestSupport

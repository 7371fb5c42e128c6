#include "logic/clientlogic.h"

#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

ClientLogic::ClientLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<Client> ClientLogic::client()
{
    return AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM client WHERE uuid = :uuid"),
                               QVariantMap{{QStringLiteral(":uuid"), m_uuid}})
        .then(QtFuture::Launch::Sync, [](QSqlQuery query) {
            Client client;
            if (query.next())
                client.fromSqlQuery(query);
            return client;
        });
}

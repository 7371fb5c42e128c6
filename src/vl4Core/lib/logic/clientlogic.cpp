#include "logic/clientlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

ClientLogic::ClientLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<Client> ClientLogic::client()
{
    return LogicQuery::first<Client>(QStringLiteral("SELECT * from `client` WHERE uuid = ?"), {sqlText(m_uuid)});
}

QFuture<Client> ClientLogic::clientByNumber(const QString &number)
{
    return LogicQuery::first<Client>(QStringLiteral("SELECT * FROM `client` WHERE (card_number = ? OR phone_number = ?)"
                                                   " AND is_active = 1 AND deleted_at IS NULL LIMIT 1"),
                                    {sqlText(number), sqlText(number)});
}

QFuture<QList<Client>> ClientLogic::clients()
{
    return LogicQuery::list<Client>(QStringLiteral("SELECT * from `client` c WHERE c.deleted_at IS NULL"), {});
}

QFuture<Discount> ClientLogic::discount()
{
    return LogicQuery::first<Discount>(QStringLiteral(" SELECT d.* FROM `client` c  JOIN `discount` d"
                                                     " ON d.id = c.discount_id  WHERE c.uuid = ?"),
                                      {sqlText(m_uuid)});
}

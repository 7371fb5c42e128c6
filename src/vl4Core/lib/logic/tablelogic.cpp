#include "logic/tablelogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

TableLogic::TableLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<Table> TableLogic::tableLogic() const
{
    return LogicQuery::first<Table>(QStringLiteral(" SELECT t.*  FROM 'table' t  WHERE t.uuid = ?"),
                                   {sqlText(m_uuid)});
}

QFuture<Table> TableLogic::liveTable() const
{
    return LogicQuery::first<Table>(
        QStringLiteral(" SELECT t.*  FROM 'table' t  WHERE t.uuid = ? AND t.deleted_at IS NULL"), {sqlText(m_uuid)});
}

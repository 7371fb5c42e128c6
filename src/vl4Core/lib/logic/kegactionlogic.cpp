#include "logic/kegactionlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

KegActionLogic::KegActionLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<KegAction> KegActionLogic::kegAction() const
{
    return LogicQuery::first<KegAction>(QStringLiteral(" SELECT ka.*  FROM keg_action ka  WHERE ka.uuid = ?"),
                                       {sqlText(m_uuid)});
}

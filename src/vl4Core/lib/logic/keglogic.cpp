#include "logic/keglogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

KegLogic::KegLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<Keg> KegLogic::keg() const
{
    return LogicQuery::first<Keg>(QStringLiteral(" SELECT k.*  FROM keg k  WHERE k.uuid = ?"), {sqlText(m_uuid)});
}

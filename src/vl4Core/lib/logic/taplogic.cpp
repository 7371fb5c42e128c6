#include "logic/taplogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

TapLogic::TapLogic(const QString &tapId) : m_tapId(tapId) {}

QFuture<Tap> TapLogic::tap() const
{
    return LogicQuery::first<Tap>(QStringLiteral("SELECT * FROM tap WHERE id = ?"), {sqlText(m_tapId)});
}

QFuture<Keg> TapLogic::keg() const
{
    return LogicQuery::first<Keg>(QStringLiteral(" SELECT k.*  FROM tap t  LEFT JOIN keg k ON k.tap_id = t.id"
                                                " AND k.deleted_at IS NULL WHERE t.id = ?"),
                                 {sqlText(m_tapId)});
}

/*
 * Runs one asynchronous statement per call for the id kept at construction, and either maps the
 * first row to a record or reads a single count.
 */
#include "logic/nomenclaturelogic.h"

#include "logic/logicquery.h"
#include "shared/alivecontinuation.h"

NomenclatureLogic::NomenclatureLogic(int id) : m_id(id) {}

QFuture<Nomenclature> NomenclatureLogic::nomenclature() const
{
    return LogicQuery::first<Nomenclature>(QStringLiteral(" SELECT n.*  FROM nomenclature n  WHERE n.id = ? "), {m_id});
}

QFuture<int> NomenclatureLogic::recipeCount() const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral(" SELECT COUNT(*) AS count  FROM recipe r  WHERE r.nomenclature_id = ? "),
                               QVariantList{m_id}), [](QSqlQuery query) { return LogicQuery::firstValue(query, QStringLiteral("count")).toInt(); });
}

/*
 * Reads a client's live n+1 counters, one asynchronous query per call. A counter row names its
 * promotion by uuid while callers use the integer id, so the two methods that deal in ids join
 * discount to translate.
 */
#include "logic/nplusonetoclientlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

NPlusOneToClientLogic::NPlusOneToClientLogic(const QString &key) : m_key(key) {}

QFuture<NPlusOneToClient> NPlusOneToClientLogic::byDiscountAndClient(int discountId, const QString &clientUuid) const
{
    // The condition on d.id drops rows that the LEFT JOIN left without a discount, so a counter
    // whose promotion is missing is not found here, although listByClient still selects it.
    return LogicQuery::first<NPlusOneToClient>(
        QStringLiteral(" SELECT npotc.* FROM n_plus_one_to_client npotc LEFT JOIN discount d"
                       " ON d.uuid = npotc.discount_uuid WHERE d.id = ? AND npotc.client_uuid = ?"
                       " AND npotc.deleted_at IS NULL"),
        {discountId, sqlText(clientUuid)});
}

QFuture<QList<NPlusOneToClient>> NPlusOneToClientLogic::listByClient(const QString &clientUuid) const
{
    return LogicQuery::list<NPlusOneToClient>(
        QStringLiteral("SELECT * FROM n_plus_one_to_client WHERE client_uuid = ? AND deleted_at IS NULL"),
        {sqlText(clientUuid)});
}

QFuture<QMap<int, double>> NPlusOneToClientLogic::nPlusOneToClientByClient(const QString &clientUuid) const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT d.id, remain_quantity FROM n_plus_one_to_client npotc"
                                              "  LEFT JOIN discount d ON d.uuid = npotc.discount_uuid"
                                              " WHERE npotc.client_uuid = ? AND npotc.deleted_at IS NULL"),
                               QVariantList{sqlText(clientUuid)}), [](QSqlQuery query) {
            QMap<int, double> remaining;
            // insert replaces an earlier value under the same key, and a NULL id converts to 0.
            while (query.next())
                remaining.insert(query.value(QStringLiteral("id")).toInt(),
                                 query.value(QStringLiteral("remain_quantity")).toDouble());
            return remaining;
        });
}

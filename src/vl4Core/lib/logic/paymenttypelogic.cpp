/*
 * Reads the payment_type table in three shapes: active types keyed by id, active types as a list,
 * and bare ids of one kind. The first two share one statement, so changing its filter alters both;
 * the id query carries its own filter.
 */
#include "logic/paymenttypelogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"

namespace {

const QString activeTypes =
    QStringLiteral(" SELECT pt.* FROM 'payment_type' pt  WHERE pt.is_active = 1 AND pt.deleted_at IS NULL");

} // namespace

PaymentTypeLogic::PaymentTypeLogic(int id) : m_id(id) {}

QFuture<QMap<int, PaymentType>> PaymentTypeLogic::paymentTypes() const
{
    return thenOnce(AsyncSQLQuery::exec(activeTypes, QVariantList{}), [](QSqlQuery query) {
        QMap<int, PaymentType> types;
        while (query.next()) {
            PaymentType type;
            type.fromSqlQuery(query);
            // A repeated id would replace the earlier entry, and QMap iterates in ascending id, so
            // the statement's row order is not kept.
            types[type.id] = type;
        }
        return types;
    });
}

QFuture<QList<int>> PaymentTypeLogic::paymentTypesId(const QString &type) const
{
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT id FROM payment_type pt WHERE pt.type = ? AND pt.deleted_at IS NULL"),
                               QVariantList{sqlText(type)}), [](QSqlQuery query) {
            QList<int> ids;
            while (query.next())
                ids.append(query.value(QStringLiteral("id")).toInt());
            return ids;
        });
}

QFuture<QList<PaymentType>> PaymentTypeLogic::types() const
{
    return LogicQuery::list<PaymentType>(activeTypes, {});
}

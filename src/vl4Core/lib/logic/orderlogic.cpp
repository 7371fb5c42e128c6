#include "logic/orderlogic.h"

#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

OrderLogic::OrderLogic(const QString &uuid) : m_uuid(uuid) {}

QFuture<QList<Receipt>> OrderLogic::receiptsWithoutShift()
{
    return AsyncSQLQuery::exec(QStringLiteral(" SELECT r.*  FROM receipt r  WHERE r.order_uuid = :uuid "
                                              " AND r.deleted_at IS NULL  AND r.is_paid = 0 "
                                              " AND (r.shift_uuid IS NULL OR r.shift_uuid = '') "),
                               QVariantMap{{QStringLiteral(":uuid"), m_uuid}})
        .then(QtFuture::Launch::Sync, [](QSqlQuery query) {
            QList<Receipt> receipts;
            while (query.next()) {
                Receipt receipt;
                receipt.fromSqlQuery(query);
                receipts.append(receipt);
            }
            return receipts;
        });
}

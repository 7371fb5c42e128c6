#include "logic/discountlogic.h"

#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

DiscountLogic::DiscountLogic(int id) : m_id(id) {}

QFuture<Discount> DiscountLogic::discount()
{
    return AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM discount WHERE id = :id"),
                               QVariantMap{{QStringLiteral(":id"), m_id}})
        .then(QtFuture::Launch::Sync, [](QSqlQuery query) {
            Discount discount;
            if (query.next())
                discount.fromSqlQuery(query);
            return discount;
        });
}

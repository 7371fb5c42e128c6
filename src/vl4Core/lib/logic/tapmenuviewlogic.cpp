#include "logic/tapmenuviewlogic.h"

#include "logic/menuviewlogic.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

QFuture<QList<TapMenuRow>> TapMenuViewLogic::tapMenuView() const
{
    const QString statement =
        QStringLiteral(" WITH %1 SELECT t.id as tap_id, t.name as tap_name, k.id as keg_id,"
                       " k.uuid as keg_uuid, k.quantity, k.menu_id as keg_menu_id, k.used_quantity,"
                       " min(k.rotted_at, k.expired_at) as expired_min_date, m.price, m.name as menu_name,"
                       " m.description as menu_description, m.measurement, m.is_bulk, m.kkt_payment_object_id,"
                       " m.is_favorite, m.is_stopped, n.sale_specification, n.type,"
                       " COALESCE(npm.n_plus_one_quantities, '[]') AS n_plus_one_quantities,"
                       " COALESCE(npm.have_discount, 0) AS have_discount, COALESCE(npm.have_rewards, 0) AS have_rewards"
                       " FROM tap t LEFT JOIN keg k ON k.tap_id = t.id AND k.deleted_at IS NULL"
                       " AND k.quantity > k.used_quantity LEFT JOIN menu m ON m.id = k.menu_id"
                       " LEFT JOIN nomenclature n ON n.id = m.nomenclature_id"
                       " LEFT JOIN n_plus_one_menu npm ON npm.menu_uuid = m.uuid WHERE t.deleted_at IS NULL")
            .arg(MenuViewLogic::nPlusOneMenuCte());
    return thenOnce(AsyncSQLQuery::exec(statement, QVariantList{}), [](QSqlQuery query) {
        QList<TapMenuRow> rows;
        while (query.next()) {
            TapMenuRow row;
            row.fromSql(query);
            rows.append(row);
        }
        return rows;
    });
}

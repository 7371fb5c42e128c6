#include "logic/rewardmenuviewlogic.h"

#include "logic/menuapplicability.h"
#include "logic/menugrouprulecondition.h"
#include "logic/menuviewlogic.h"
#include "logic/rewardmenurow.h"
#include "logic/sqlbinding.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QHash>
#include <QSqlQuery>

QFuture<QList<RewardsRow>> RewardMenuViewLogic::rewardMenuView(const QString &orderUuid) const
{
    const QString statement =
        QStringLiteral(
            "%1, discounts_agg AS (SELECT m2.uuid AS menu_uuid,"
            " rd.id AS rewards_discount_id, rd.name AS discount_name, rd.n_plus_one_quantity,"
            " rd.percent, rd.sum, rd.is_to_all, COALESCE(rd.menu_group_uuid, rd.uuid) AS group_uuid_buy,"
            " CASE WHEN rd.menu_group_uuid IS NOT NULL THEN mg_b.name"
            " WHEN COALESCE(rd.is_to_all, 0) = 0 THEN 'Конкретный товар' END AS group_name_buy,"
            " COALESCE(mg_r.name, rd.name) AS group_name_reward,"
            " %2 AS have_discount, 1 AS have_rewards"
            " FROM menu m2 JOIN discount rd ON rd.type = 'n_plus_one' AND rd.deleted_at IS NULL"
            " LEFT JOIN menu_group mg_b ON mg_b.uuid = rd.menu_group_uuid AND mg_b.deleted_at IS NULL"
            " LEFT JOIN menu_group mg_r ON mg_r.uuid = rd.reward_menu_group_uuid AND mg_r.deleted_at IS NULL"
            " WHERE m2.deleted_at IS NULL AND m2.is_active AND %3)"
            " SELECT %4, da.n_plus_one_quantity, da.group_uuid_buy, da.group_name_reward, da.group_name_buy,"
            " da.percent, da.sum, da.is_to_all, COALESCE(da.have_discount, 0) AS have_discount,"
            " da.rewards_discount_id, COALESCE(da.have_rewards, 0) AS have_rewards, da.discount_name"
            " %5 LEFT JOIN discounts_agg da ON m.uuid = da.menu_uuid"
            " WHERE m.deleted_at IS NULL AND m.is_active AND da.have_rewards"
            " GROUP BY m.id, da.rewards_discount_id ORDER BY COALESCE(m.sort_position, 2147483647), m.id")
            .arg(MenuViewLogic::menuModificationCte(), nPlusOneTriggerExists(QStringLiteral("m2.uuid")),
                 menuGroupRuleCondition(QStringLiteral("rd"), nPlusOneRewardOwner,
                                        QStringLiteral("m2.uuid"), QString()),
                 MenuViewLogic::menuColumns(), MenuViewLogic::menuJoins());
    return thenOnce(AsyncSQLQuery::exec(statement, QVariantList{sqlText(orderUuid)}), [](QSqlQuery query) {
        QList<RewardsRow> groups;
        QHash<QString, qsizetype> groupIndex;
        while (query.next()) {
            RewardMenuRow row;
            row.fromSql(query);
            const auto found = groupIndex.constFind(row.group_name_reward);
            if (found != groupIndex.cend()) {
                groups[*found].menuItemArray.append(row.toJson());
                continue;
            }
            RewardsRow group;
            group.fromItem(row);
            groupIndex.insert(row.group_name_reward, groups.size());
            groups.append(group);
        }
        return groups;
    });
}

QString RewardMenuViewLogic::nPlusOneTriggerExists(const QString &menuUuidExpression)
{
    return QStringLiteral(" EXISTS (SELECT 1 FROM discount npo_d   WHERE npo_d.type = 'n_plus_one'"
                          " AND npo_d.deleted_at IS NULL AND %1) ")
        .arg(menuGroupRuleCondition(QStringLiteral("npo_d"), discountOwner, menuUuidExpression,
                                    QString()));
}

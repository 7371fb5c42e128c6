#include "pages/menu/models/rewardsmenuviewmodel.h"

#include "base/failurerecord.h"
#include "logic/logicservice.h"
#include "logic/rewardmenuviewlogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"

#include <QJsonObject>
#include <QThread>
#include <QtConcurrent>

RewardsMenuViewModel::RewardsMenuViewModel(AppEnv *env, MathCoreService *mathCore, LogicService *logic,
                                           std::shared_ptr<ServiceLifetime> lifetime, QObject *parent)
    : AbstractViewModelV2<RewardsRow>(Start::Inactive, parent), m_env(env), m_mathCore(mathCore), m_logic(logic),
      m_lifetime(std::move(lifetime))
{
    static const TableSet watched{QStringLiteral("menu"), QStringLiteral("keg"), QStringLiteral("menu_group_rule"),
                                  QStringLiteral("discount"), QStringLiteral("n_plus_one_to_client")};
    reloadOnTables(env, watched);
    connect(&env->order, &PrivateEnvVariable::changed, this, &RewardsMenuViewModel::orderChanged);
}

void RewardsMenuViewModel::orderChanged()
{
    update();
}

QList<RewardsRow> RewardsMenuViewModel::groupRows(const QList<RewardsRow> &rawRows)
{
    QList<RewardsRow> groups;
    QHash<int, qsizetype> positions;
    for (const RewardsRow &raw : rawRows) {
        for (const QJsonValue &element : raw.menuItemArray) {
            QJsonObject item = element.toObject();
            const int id = item.value(QStringLiteral("rewardDiscountId")).toInt();
            if (!positions.contains(id)) {
                const double n = item.value(QStringLiteral("nPlusOneQuantity")).toDouble();
                RewardsRow group;
                group.groupName = id == raw.rewardDiscountId
                    ? raw.groupName
                    : tr("%1: купи %2 шт")
                          .arg(item.value(QStringLiteral("discountName")).toString(), QString::number(n, 'g', 6));
                group.rewardDiscountId = id;
                group.nPlusOneQuantity = n;
                positions.insert(id, groups.size());
                groups.append(group);
            }
            if (item.contains(QStringLiteral("system_code")))
                item.insert(QStringLiteral("paymentObjectCode"), item.value(QStringLiteral("system_code")));
            else
                item.remove(QStringLiteral("paymentObjectCode"));
            groups[positions.value(id)].menuItemArray.append(item);
        }
    }
    return groups;
}

int RewardsMenuViewModel::markAvailableGroups(QList<RewardsRow> &rows, const MathCoreService::PromotionUsageData &usage)
{
    int available = 0;
    for (RewardsRow &row : rows) {
        row.enablePromo = MathCoreService::rewardAvailable(row.rewardDiscountId, row.nPlusOneQuantity, usage);
        available += row.enablePromo ? 1 : 0;
    }
    return available;
}

// The counters, read where the caller runs (a pool thread); none once the core is going, when the
// rows they mark have nobody left to be shown to.
MathCoreService::PromotionUsageData RewardsMenuViewModel::readUsage(const MathCoreService *mathCore,
                                                                    const std::shared_ptr<ServiceLifetime> &lifetime,
                                                                    const QString &orderUuid,
                                                                    const QString &clientUuid)
{
    const ServiceLifetime::Use use = lifetime->use();
    if (!mathCore || !use)
        return {};
    return mathCore->promotionUsageData(orderUuid, clientUuid);
}

QFuture<void> RewardsMenuViewModel::templateUpdate()
{
    const Order order = m_env->order.get();
    const QString orderUuid = order.uuid();
    const QString clientUuid = order.client_uuid();
    const MathCoreService *mathCore = m_mathCore;
    const std::shared_ptr<ServiceLifetime> lifetime = m_lifetime;
    ++m_generation;
    // Rows and counters are read in one pool task, where the statement runs at once: a then() of its own on
    // the statement's future, attached here as it ended on the pool, could be run twice.
    const RewardMenuViewLogic rewards = m_logic->rewardMenuViewLogic();
    return onFailedOnce(thenWhileAlive(QtConcurrent::run(
              [rewards, mathCore, lifetime, orderUuid, clientUuid]() {
                  QList<RewardsRow> groups = groupRows(rewards.rewardMenuView(orderUuid).result());
                  const int count = markAvailableGroups(groups, readUsage(mathCore, lifetime, orderUuid, clientUuid));
                  return qMakePair(groups, count);
              }), this,
              [this](QPair<QList<RewardsRow>, int> result) {
                  setRows(std::move(result.first));
                  m_availableCount = result.second;
                  emit changed();
              }), [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][PROMO] op=load status=error ", error), QStringLiteral(__FILE__),
                     QStringLiteral("RewardsMenuViewModel::templateUpdate"), __LINE__, LogLevel::Warning);
            error.raise();
        });
}

void RewardsMenuViewModel::updateEnabled()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this]() { updateEnabled(); }, Qt::QueuedConnection);
        return;
    }
    const Order order = m_env->order.get();
    const QString orderUuid = order.uuid();
    const QString clientUuid = order.client_uuid();
    const MathCoreService *mathCore = m_mathCore;
    const std::shared_ptr<ServiceLifetime> lifetime = m_lifetime;
    const quint64 generation = m_generation;
    if (!mathCore)
        return;
    thenWhileAlive(QtConcurrent::run([mathCore, lifetime, orderUuid, clientUuid]() { return readUsage(mathCore, lifetime, orderUuid, clientUuid); }), this, [this, generation](MathCoreService::PromotionUsageData usage) {
            // Counters read before a reload started would mark that reload's rows with old numbers.
            if (generation != m_generation)
                return;
            m_availableCount = markAvailableGroups(m_rows, usage);
            if (!m_rows.isEmpty())
                emit dataChanged(index(0), index(int(m_rows.size()) - 1));
            emit changed();
        });
}

QVariant RewardsMenuViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const RewardsRow &row = m_rows.at(index.row());
    switch (role) {
    case GroupNameRole: return row.groupName;
    case MenuItemArrayRole: return row.menuItemArray;
    case EnablePromoRole: return row.enablePromo;
    default: return {};
    }
}

QHash<int, QByteArray> RewardsMenuViewModel::roleNames() const
{
    return {{GroupNameRole, "groupName"}, {MenuItemArrayRole, "menuItemArray"}, {EnablePromoRole, "enablePromo"}};
}

#pragma once

#include "base/abstractviewmodelv2.h"
#include "logic/mathcoreservice.h"
#include "logic/rewardsrow.h"
#include "shared/servicelifetime.h"

#include <QQmlEngine>

#include <memory>

class AppEnv;
class LogicService;

// The n+1 promotions whose rewards the open order may take: one row per reward discount with its
// reward items, and whether a reward of it can be claimed now.
class RewardsMenuViewModel : public AbstractViewModelV2<RewardsRow>
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int availableCount READ availableCount NOTIFY changed FINAL)
public:
    enum Roles { GroupNameRole = 257, MenuItemArrayRole, EnablePromoRole };

    // The counters are read on pool threads while the lifetime lets them reach the discount service.
    RewardsMenuViewModel(AppEnv *env, MathCoreService *mathCore, LogicService *logic,
                         std::shared_ptr<ServiceLifetime> lifetime, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int availableCount() const { return m_availableCount; }

    // Recomputes which rows can be claimed from fresh counters; may be called from any thread.
    void updateEnabled();

    // Rows of the reward discounts, in the order their discounts first occur.
    static QList<RewardsRow> groupRows(const QList<RewardsRow> &rawRows);
    // Sets enablePromo of every row; answers how many can be claimed.
    static int markAvailableGroups(QList<RewardsRow> &rows, const MathCoreService::PromotionUsageData &usage);

signals:
    void changed();

private slots:
    void orderChanged();

private:
    QFuture<void> templateUpdate() override;
    static MathCoreService::PromotionUsageData readUsage(const MathCoreService *mathCore,
                                                         const std::shared_ptr<ServiceLifetime> &lifetime,
                                                         const QString &orderUuid, const QString &clientUuid);

    AppEnv *m_env;
    MathCoreService *m_mathCore;
    LogicService *m_logic;
    std::shared_ptr<ServiceLifetime> m_lifetime;
    int m_availableCount = 0;
    // Counts the reloads, so that counters computed before one never mark its rows.
    quint64 m_generation = 0;
};

// A list model of reward groups for the promotions view's tests: the rewards list's three roles,
// filled from script objects, with each group's items kept as a plain list as the real list gives
// them.
#include <QAbstractListModel>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QVariantMap>

class RewardGroupsFixture : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { GroupNameRole = Qt::UserRole + 1, MenuItemArrayRole, EnablePromoRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_groups.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_groups.size())
            return {};
        const QVariantMap group = m_groups.at(index.row()).toMap();
        switch (role) {
        case GroupNameRole:
            return group.value(QStringLiteral("groupName")).toString();
        case MenuItemArrayRole:
            return group.value(QStringLiteral("menuItemArray")).toList();
        case EnablePromoRole:
            return group.value(QStringLiteral("enablePromo")).toBool();
        default:
            return {};
        }
    }

    QHash<int, QByteArray> roleNames() const override
    {
        return {{GroupNameRole, "groupName"}, {MenuItemArrayRole, "menuItemArray"}, {EnablePromoRole, "enablePromo"}};
    }

    Q_INVOKABLE void setGroups(const QVariantList &groups)
    {
        beginResetModel();
        m_groups = groups;
        endResetModel();
    }

private:
    QVariantList m_groups;
};

static void registerRewardGroupsFixture()
{
    qmlRegisterType<RewardGroupsFixture>("vl4MenuFeaturesTest", 1, 0, "RewardGroups");
}
Q_COREAPP_STARTUP_FUNCTION(registerRewardGroupsFixture)

#include "rewardgroupsfixture.moc"

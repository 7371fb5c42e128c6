#pragma once

#include "base/abstractviewmodelv2.h"

#include <QQmlEngine>
#include <QString>

class AppEnv;

// One active order status with the number of the shift's local orders that carry it.
struct OrderStatusRow
{
    int orderCount = 0;
    QString name;
    QString title;
    QString color;
    bool isActive = false;
};

// The active order statuses by id, each with the number of orders of the current general shift that
// are neither deleted nor deliveries and carry it (of one waiter when filtered), and the sum of
// those numbers. Reloads while active when orders or the order status list change.
class OrderStatusView : public AbstractViewModelV2<OrderStatusRow>
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles { NameRole = Qt::UserRole + 1, TextRole, ColorRole, ActiveRole, OrderCountRole };

    explicit OrderStatusView(AppEnv *env);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int allOrderCount() const { return m_allOrderCount; }

public slots:
    // 0 counts every waiter's orders.
    void filterByUserId(int userId);
    void filterByUserId();

signals:
    // After every completed load, changed or not.
    void allOrderCountChanged();

private:
    QFuture<void> templateUpdate() override;
    void applyStatuses(QList<OrderStatusRow> rows);

    AppEnv *m_env;
    int m_filterUserId = 0;
    int m_allOrderCount = 0;
};

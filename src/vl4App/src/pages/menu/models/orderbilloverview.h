#pragma once

#include <QMetaObject>
#include <QObject>
#include <QQmlEngine>

class AppEnv;

// One load of the bill: amounts in kopecks.
struct OrderBillOverviewInfo
{
    int totalSum = 0;
    int totalDiscountReceipt = 0;
    int totalServiceFee = 0;
    bool inWork = false;
};

// The bill of the order open in the editor: its items' total, the receipt discount on them, the
// service fee, and whether an item still waits to be sent to work. Reloads when the open order
// changes and, while active, when receipt items change; a burst of changes during one load gives
// one more load.
class OrderBillOverview : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int totalSum READ totalSum NOTIFY changed FINAL)
    Q_PROPERTY(int totalDiscountReceipt READ totalDiscountReceipt NOTIFY changed FINAL)
    Q_PROPERTY(int totalServiceFee READ totalServiceFee NOTIFY changed FINAL)
    Q_PROPERTY(bool inWork READ inWork NOTIFY changed FINAL)
    Q_PROPERTY(int discountPercent READ discountPercent NOTIFY changed FINAL)
public:
    explicit OrderBillOverview(AppEnv *env, QObject *parent = nullptr);

    void activate();
    void deactivate();

    int totalSum() const { return m_info.totalSum; }
    int totalDiscountReceipt() const { return m_info.totalDiscountReceipt; }
    int totalServiceFee() const { return m_info.totalServiceFee; }
    bool inWork() const { return m_info.inWork; }
    // The receipt discount as a whole percent of the bill before it, without the service fee.
    int discountPercent() const;

public slots:
    void update();

signals:
    void changed();

private:
    void completed();

    AppEnv *m_env;
    OrderBillOverviewInfo m_info;
    QMetaObject::Connection m_tables;
    bool m_loading = false;
    bool m_reloadPending = false;
};

#pragma once

#include "flows/order/divideplan.h"
#include "flows/order/dividesource.h"
#include "flows/receiptitem/ichangereceiptitem.h"

#include <QDateTime>
#include <QStringList>

class OrderNumberService;

// Moves chosen items of an open order to a new order on the same table. The caller names the new
// order's uuid, so a repeated request finds the order it made and never divides twice.
class DivideOrderFlow : public IChangeReceiptItem
{
public:
    DivideOrderFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    // Every check of the request against the stored order; the first refusal throws TextException.
    DivideSource loadSource(const QString &newOrderUuid) const;
    QString itemName(const ReceiptItem &item) const;
    DividePlan buildPlan(const DivideSource &source, const QString &newOrderUuid, const QString &number,
                         const QDateTime &now) const;
    void savePlan(const DividePlan &plan) const;

    OrderNumberService *m_orderNumberService;
    QString m_orderUuid;
    QStringList m_chosenUuids;
    int m_expectedTotal;
    QString m_newOrderUuid;
};

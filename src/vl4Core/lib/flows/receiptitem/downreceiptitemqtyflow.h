#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"

#include <QSet>

// Removes items from a group of identical items, those not yet sent to the kitchen first, with
// the write-off reason chosen, and dissolves the n+1 promotions they took part in.
class DownReceiptItemQtyFlow : public IChangeReceiptItem
{
public:
    DownReceiptItemQtyFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<ReceiptItem> pickItemsToRemove(const QList<ReceiptItem> &group, int count, const QDateTime &now) const;
    QList<ReceiptItem> releasePromotions(const QList<ReceiptItem> &removed) const;
    QList<ReceiptItem> detachChildren(const QSet<QString> &excluded, const QStringList &rewardUuids) const;

    QString m_reasonUuid;
    double m_wanted = 0.0;
    QStringList m_uuids;
};

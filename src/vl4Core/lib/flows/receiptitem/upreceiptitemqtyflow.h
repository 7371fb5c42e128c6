#pragma once

#include "flows/receiptitem/ichangereceiptitem.h"

// Adds items to a group of identical items: each new item is modelled on the group's first item,
// with copies of its modifiers and tags.
class UpReceiptItemQtyFlow : public IChangeReceiptItem
{
public:
    UpReceiptItemQtyFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

    // The most items one request may add to a group.
    static constexpr int maxNewItems = 100;

private:
    double m_wanted = 0.0;
    QStringList m_uuids;
};

#pragma once

#include "flows/ichangeorder.h"

#include <QList>

class Order;
class Receipt;
class ReceiptItem;

// Confirms a table booking: opens the booking's order in the current general shift with its display
// number, its first table and the signed-in waiter, drops its pending receipts, and copies the items
// prepaid for it onto one "full" receipt per legal entity, with their modifiers and tags.
class OpenOrderBookingFlow : public IChangeOrder
{
public:
    OpenOrderBookingFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> body();
    void copyPrepaidItems(const Order &order);
    Receipt createFullReceipt(const Order &order, const Receipt &prepayment);
    void copyReceiptItems(const QList<ReceiptItem> &items, const QString &receiptUuid);
    void copyRecipeChanges(const QString &sourceItemUuid, const QString &targetItemUuid);
    void copyItemTags(const QString &sourceItemUuid, const QString &targetItemUuid);

    QString bookingUuid;
};

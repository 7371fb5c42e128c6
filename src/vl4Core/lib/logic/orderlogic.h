#pragma once

#include "models/entity/keg.h"
#include "models/entity/order.h"
#include "models/entity/orderdelivery.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptfiscal.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptpayment.h"
#include "models/entity/tablebooking.h"

#include <QFuture>
#include <QList>
#include <QString>

// Questions about one order, asked of the point database. The object holds only the order uuid;
// every method runs one statement and answers a future that outlives the object. Called on the GUI
// thread the statement runs on the pool; on any other thread the future is already finished.
class OrderLogic
{
public:
    explicit OrderLogic(const QString &uuid);

    QString uuid() const { return m_uuid; }

    // The order row, deleted or not; a default Order when there is none.
    QFuture<Order> order();
    // True when no live "full" receipt of the order is unpaid.
    QFuture<bool> isClosedOrder();
    QFuture<OrderDelivery> delivery();
    // A live booking of the order.
    QFuture<TableBooking> tableBooking();
    // The newest live item of the menu position on a receipt of the order; "" when none.
    QFuture<QString> anyItemUuid(int menuId);
    // The receipt of some live item of the menu position; "" when none.
    QFuture<QString> anyReceiptUuid(int menuId);

    // Live receipts of the order whose type is one of `types` (an empty list matches type "").
    QFuture<QList<Receipt>> receipts(const QList<QString> &types);
    QFuture<QList<Receipt>> receipts(const QString &type);
    QFuture<QList<Receipt>> currentReceipts(const QString &type, bool isPrinted, bool isPaid);
    // Fiscal documents of the live receipts of one type.
    QFuture<QList<ReceiptFiscal>> receiptsFiscal(const QString &type);
    // Without a shift: the unpaid "advance" and "pre_payment" receipts; with one: every "full" one.
    QFuture<QList<Receipt>> receiptsForPayment();
    // Live unpaid receipts whose own shift_uuid is NULL or empty.
    QFuture<QList<Receipt>> receiptsWithoutShift();
    // Live payments on the order's receipts of the given types (the receipt may be deleted).
    QFuture<QList<ReceiptPayment>> listPayment(const QList<QString> &types);
    QFuture<QList<ReceiptPayment>> listPayment(const QString &type);

    // The receipt types that take part in payment: "advance", "pre_payment" for an order without
    // a shift, "full" for one with a shift.
    static const QList<QString> &paymentReceiptTypes(bool withoutShift);

    QFuture<QList<ReceiptItem>> items(const QList<QString> &types);
    QFuture<QList<ReceiptItem>> items(const QString &type);
    QFuture<QList<ReceiptItem>> items(const QString &type, bool isPaid);
    // Live items of one menu position; recipe 0 stands for any recipe.
    QFuture<QList<ReceiptItem>> itemsByMenuId(int menuId, int recipeId);
    // Live items of the given receipt types that no live item gives back.
    QFuture<QList<ReceiptItem>> notReturnItems(const QList<QString> &types);
    // Live sale items of the listed receipts of the order without a marking code.
    QFuture<QList<ReceiptItem>> itemsWithEmptyMarkcode(const QList<QString> &receiptUuids);
    // Items of "full" receipts that the n+1 promotions count: with a client only unpaid ones.
    QFuture<QList<ReceiptItem>> promoItems();

    // Items of the given receipt types merged per receipt and group key, quantity and money summed.
    QFuture<QList<ReceiptItem>> groupedItems(const QList<QString> &types, bool grouping);
    // Items that may move to a new order when the order is divided.
    QFuture<QList<ReceiptItem>> itemsToDivide();

    QFuture<int> receiptItemCount();
    QFuture<bool> haveItemsInWork();
    QFuture<bool> haveItemsForWork();
    QFuture<bool> haveIsAgeRestrictedMenus();

    // The kegs poured from for the order's live items, each once.
    QFuture<QList<Keg>> kegs();

private:
    QString m_uuid;
};

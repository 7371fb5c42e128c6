#pragma once

#include "models/entity/keg.h"
#include "models/entity/kegaction.h"
#include "models/entity/order.h"
#include "models/entity/orderdelivery.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptfiscal.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"
#include "models/entity/receiptpayment.h"
#include "models/entity/tablebooking.h"

#include <QFuture>
#include <QSet>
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
    // The newest live receipt of one type for one legal entity and taxation; an empty legal entity
    // or taxation matches only receipts without one. Same creation time: the later insert wins.
    QFuture<Receipt> lastReceipt(const QString &type, const QString &legalEntityUuid, const QString &taxation);
    // Fiscal documents of the live receipts of one type.
    QFuture<QList<ReceiptFiscal>> receiptsFiscal(const QString &type);
    // Without a shift: the unpaid "advance" and "pre_payment" receipts; with one: every "full" one.
    QFuture<QList<Receipt>> receiptsForPayment();
    // Live unpaid receipts whose own shift_uuid is NULL or empty.
    QFuture<QList<Receipt>> receiptsWithoutShift();
    // Live payments on the order's receipts of the given types (the receipt may be deleted).
    QFuture<QList<ReceiptPayment>> listPayment(const QList<QString> &types);
    QFuture<QList<ReceiptPayment>> listPayment(const QString &type);

    // Advance money of one legal entity and taxation: advance and pre-payment receipts, paid.
    // The share of it taken on fiscal receipts; 1.0 when there is none.
    QFuture<double> advanceFiscalShare(const QString &legalEntityUuid, const QString &taxation);
    // False only when there is advance money and none of it is fiscal.
    QFuture<bool> isAdvanceFiscal(const QString &legalEntityUuid, const QString &taxation);
    // Advance money still free to set against the final receipt `receiptUuid`, never negative:
    // advances, less what earlier paid final receipts used beyond their own payments, less money
    // refunded without reference to a final receipt's items, plus the unpaid part of returns of an
    // earlier final receipt's items.
    QFuture<int> advanceOffsetAmount(const QString &legalEntityUuid, const QString &taxation,
                                     const QString &receiptUuid);
    // The advance and pre-payment receipts still open at `asOf` (seconds since the epoch; 0 or less:
    // no moment), oldest first.
    QFuture<QList<Receipt>> advanceReceipts(const QString &legalEntityUuid, const QString &taxation, long long asOf);

    // The receipt types that take part in payment: "advance", "pre_payment" for an order without
    // a shift, "full" for one with a shift.
    static const QList<QString> &paymentReceiptTypes(bool withoutShift);

    QFuture<QList<ReceiptItem>> items(const QList<QString> &types);
    QFuture<QList<ReceiptItem>> items(const QString &type);
    QFuture<QList<ReceiptItem>> items(const QString &type, bool isPaid);
    // The receipts whose live items items(type, isPaid) answers, deleted ones included.
    QFuture<QSet<QString>> itemReceiptUuids(const QString &type, bool isPaid);
    // Live items of one menu position; recipe 0 stands for any recipe.
    QFuture<QList<ReceiptItem>> itemsByMenuId(int menuId, int recipeId);
    // Live items of the given receipt types that no live item gives back.
    QFuture<QList<ReceiptItem>> notReturnItems(const QList<QString> &types);
    // Live sale items of the listed receipts of the order without a marking code.
    QFuture<QList<ReceiptItem>> itemsWithEmptyMarkcode(const QList<QString> &receiptUuids);
    // Items of "full" receipts that the n+1 promotions count: with a client only unpaid ones.
    QFuture<QList<ReceiptItem>> promoItems();

    // The recipe changes of the order's live items, each with its own uuid, money and times.
    QFuture<QList<ReceiptItemRecipeChange>> receiptItemRecipeChange();

    // Items of the given receipt types merged per receipt and group key, quantity and money summed.
    QFuture<QList<ReceiptItem>> groupedItems(const QList<QString> &types, bool grouping);
    // Items that may move to a new order when the order is divided.
    QFuture<QList<ReceiptItem>> itemsToDivide();

    QFuture<int> receiptItemCount();
    QFuture<bool> haveItemsInWork();
    QFuture<bool> haveItemsForWork();
    QFuture<bool> haveIsAgeRestrictedMenus();

    // The keg actions poured for the order's live items.
    QFuture<QList<KegAction>> kegActions();
    // The kegs poured from for the order's live items, each once.
    QFuture<QList<Keg>> kegs();

private:
    QString m_uuid;
};

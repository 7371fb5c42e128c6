#pragma once

#include <QFuture>

// The statements that keep the point database from growing without end. Each deletes, in one
// statement, the rows of one table that the terminal no longer needs; a child row goes at the first
// run of its own step after its parent is gone. Nothing of this is journalled.
class RotationRepo
{
public:
    RotationRepo() = delete;

    static QFuture<void> removeAllKegs();
    static QFuture<void> removeAllTaps();
    static QFuture<void> removeDeletedDevices();
    static QFuture<void> removeOldClients();
    static QFuture<void> removeOldKegActions(int days);
    static QFuture<void> removeOldKegs();
    static QFuture<void> removeOldKktTasks(int days);
    static QFuture<void> removeOldMaxLogs();
    static QFuture<void> removeOldOrders(int days);
    static QFuture<void> removeOldReceiptFiscals(int days);
    static QFuture<void> removeOldReceiptItemRecipeChanges();
    static QFuture<void> removeOldReceiptItemTags(int days);
    static QFuture<void> removeOldReceiptItems(int days);
    static QFuture<void> removeOldReceiptManualItems(int days);
    static QFuture<void> removeOldReceiptManuals(int days);
    static QFuture<void> removeOldReceiptPayments(int days);
    static QFuture<void> removeOldReceipts(int days);
    static QFuture<void> removeOldShiftAmounts(int days);
    static QFuture<void> removeOldShiftTransactions(int days);
    static QFuture<void> removeOldTaps();
};

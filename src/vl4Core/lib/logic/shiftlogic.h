#pragma once

#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/shift.h"

#include <QFuture>
#include <QList>
#include <QString>

// Questions about one shift, and the numbering of shifts and orders. The object holds only the
// shift uuid; the futures of its methods outlive it.
class ShiftLogic
{
public:
    explicit ShiftLogic(const QString &uuid);

    QString uuid() const { return m_uuid; }

    QFuture<Shift> shift();
    // The current general shift, else the last one (possibly closed); ignores the bound uuid.
    QFuture<Shift> lastGeneral();
    // The user's current, else last, personal shift under this general shift.
    QFuture<Shift> personalByUserId(int userId);
    // Open shifts whose parent is this shift.
    QFuture<QList<Shift>> personalShifts();
    QFuture<QList<Order>> orders();
    QFuture<QList<Receipt>> receipts();

    // One above the highest number of its kind (and user); 1 for the first.
    QFuture<int> nextGeneralShiftNumber();
    QFuture<int> nextPersonalShiftNumber(int userId);
    // The number of the newest numbered order ("0" when none): the base of the next order number.
    QFuture<QString> maxOrderNumber(bool withDeleted, bool inShift);
    // The receipt's position among the shift's live receipts by creation time; 1 when not found.
    QFuture<int> numberReceipt(const QString &receiptUuid);
    QFuture<QList<QString>> numberUnpaidOrders();
    QFuture<QList<QString>> numberOrdersWithUnpaidReceipt();
    // The order of this shift numbered one below the given one (one above for the smallest number).
    QFuture<Order> previosOrder(const QString &orderUuid);

    // The statement that picks the current, else the last, shift among the rows passing
    // `condition`. The condition stands twice in it, so its bound values are needed twice.
    static QString lastShiftQuery(const QString &condition);

private:
    QString m_uuid;
};

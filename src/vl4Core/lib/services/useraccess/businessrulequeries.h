#pragma once

#include "models/entity/client.h"
#include "models/entity/menu.h"
#include "models/entity/nomenclature.h"
#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/shift.h"

#include <QList>
#include <QString>
#include <QStringList>

// The reads of the point database that the business rules make. Each runs at
// once and waits for its rows (off the GUI thread when called there), and
// throws DBException when the statement fails.
namespace BusinessRuleQueries {

Order order(const QString& uuid);
// The order's receipts of these types that are not deleted.
QList<Receipt> receipts(const QString& orderUuid, const QStringList& types);
// The order's undeleted items on receipts of these types.
QList<ReceiptItem> items(const QString& orderUuid, const QStringList& types);
// Unpaid "full" receipts of an order in a shift; "advance" and "pre_payment" of one without.
QList<Receipt> receiptsForPayment(const Order& order);
// Items that may move to another order: live, not returned, on unpaid "full"
// receipts of this shift or of none.
QList<ReceiptItem> itemsToDivide(const QString& orderUuid, const QString& shiftUuid);
// Live, not returned items of these receipts that carry no marking code.
QList<ReceiptItem> itemsWithEmptyMarkcode(const QString& orderUuid, const QStringList& receiptUuids);
int paymentCount(const QString& orderUuid, const QStringList& types);

// Numbers of the orders with an unpaid, live receipt in the shift, ascending.
QStringList numberOrdersWithUnpaidReceipt(const QString& shiftUuid);
// Numbers of the shift's live, unpaid orders.
QStringList numberUnpaidOrders(const QString& shiftUuid);
// The user's personal shift within a general shift, the current one first.
Shift personalShiftOfUser(const QString& generalShiftUuid, int userId);

QList<Client> clients();
Menu menu(int id);
Nomenclature nomenclatureOfMenu(int menuId);

} // namespace BusinessRuleQueries

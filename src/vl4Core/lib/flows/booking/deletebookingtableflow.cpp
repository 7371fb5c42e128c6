/*
 * Cancels a table booking, first at the back end and then locally. The body loads the booking and
 * its order, sends the order as a "delete" document, and then, in one transaction, marks the
 * booking and its table links deleted and clears the order's unpaid receipts. The order itself is
 * marked deleted only if it has no shift. A failed send throws before the transaction opens,
 * leaving the local rows unchanged.
 */
#include "flows/booking/deletebookingtableflow.h"

#include "flows/booking/bookingrecords.h"
#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "logic/tablebookinglogic.h"
#include "models/entity/order.h"
#include "models/entity/tablebooking.h"
#include "models/entity/tablebookingtotable.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/quoting.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("delete_booking_table_flow", DeleteBookingTableFlow)

using namespace BookingRecords;

DeleteBookingTableFlow::DeleteBookingTableFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IChangeOrder(env, services, args, QStringLiteral("delete_booking_table_flow"))
    , backSyncDbService(services.backSyncDbService)
    , bookingUuid(Quoting::textArgument(args, QStringLiteral("uuid")))
{
}

QFuture<QList<QJSValue>> DeleteBookingTableFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][DELETEBOOKINGTABLE]"),
                                            QStringLiteral("deletebookingtableflow.cpp"),
                                            QStringLiteral("DeleteBookingTableFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return body(); });
}

QList<QJSValue> DeleteBookingTableFlow::body()
{
    // One moment serves the document and all the rows, so the deletion time sent and the times
    // stored agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TableBooking booking = logicService->tableBookingLogic(bookingUuid).tableBooking().result();
    Order order = booking.isValid() ? logicService->orderLogic(booking.order_uuid()).order().result() : Order();
    // Both records are required: the document is made from the order, and the rows below belong to
    // the booking. The message tells which one was missing.
    if (!booking.isValid() || order.uuid().isEmpty())
        throw TextException(OrderFlowRun::text("Не удалось удалить бронирование"),
                            OrderFlowRun::text(booking.isValid() ? "Не найден заказ" : "Не найдено бронирование"));

    // Unlike saving, the document is the order alone, with no booking or table links added.
    QJsonObject document = order.toJson();
    document.insert(QStringLiteral("type_operation"), QStringLiteral("delete"));
    document.insert(QStringLiteral("deleted_at"), isoUtc(now));
    sendOrdersDocument(backSyncDbService, document);

    TransactionGuard transaction;
    // Deleting means storing the record again with deleted_at set; the sync model receives the
    // same record.
    booking.setDeletedAt(now);
    booking.setUpdatedAt(now);
    EntityRepo::insert(booking).waitForFinished();
    appEnv->syncModel.insert(booking).waitForFinished();

    QList<TableBookingToTable> links = logicService->tableBookingLogic(bookingUuid).tableBookingsToTable().result();
    // The reference matters: the marks must land in the list itself, which is then written as a
    // whole.
    for (TableBookingToTable &link : links) {
        link.setDeletedAt(now);
        link.setUpdatedAt(now);
    }
    EntityRepo::insert(links).waitForFinished();
    appEnv->syncModel.insert(links).waitForFinished();

    // Runs before the shift check, so an order that stays also loses its unpaid receipts.
    removeUnpaidReceipts(order.uuid());

    // An order already opened in a shift stays an ordinary order of that shift.
    if (order.shift_uuid().isEmpty()) {
        order.setDeletedAt(now);
        order.setUpdatedAt(now);
        EntityRepo::insert(order).waitForFinished();
        appEnv->syncModel.insert(order).waitForFinished();
    }
    transaction.commit();

    // Sent after the commit, so listeners that reload find the finished state. The "order" table
    // is named even when the order was kept.
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("order"), QStringLiteral("table_booking"),
                                       QStringLiteral("receipt"), QStringLiteral("receipt_item")});
    return {};
}

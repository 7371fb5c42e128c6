/*
 * Puts a table booking's order into the state an advance payment starts from. The body, handed to
 * the order-flow runner, finds the order, clears its unpaid receipts and may add an advance
 * receipt, all between opening the transaction guard and its commit. After the commit it makes the
 * order current and announces the receipt tables. An exception on the way skips the commit and
 * both of these steps.
 */
#include "flows/booking/bookingadvanceflow.h"

#include "flows/booking/bookingrecords.h"
#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "logic/tablebookinglogic.h"
#include "models/entity/legalentity.h"
#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/tablebooking.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/quoting.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("booking_advance_flow", BookingAdvanceFlow)

using namespace BookingRecords;

BookingAdvanceFlow::BookingAdvanceFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IChangeOrder(env, services, args, QStringLiteral("booking_advance_flow"))
    , orderUuid(Quoting::textArgument(args, QStringLiteral("order_uuid")))
    , bookingUuid(Quoting::textArgument(args, QStringLiteral("booking_uuid")))
    , legalEntityUuid(Quoting::textArgument(args, QStringLiteral("legal_entity_uuid")))
    , isAdvance(args.value(QStringLiteral("is_advance")).toBool(false))
{
}

QFuture<QList<QJSValue>> BookingAdvanceFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][BOOKINGADVANCE]"),
                                            QStringLiteral("bookingadvanceflow.cpp"),
                                            QStringLiteral("BookingAdvanceFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    // The lambda holds a bare pointer to this flow, so the flow object must outlive the returned
    // future.
    return OrderFlowRun::start(site, [this] { return body(); });
}

QList<QJSValue> BookingAdvanceFlow::body()
{
    TransactionGuard transaction;
    const Order order = findOrder();
    // An empty uuid is how findOrder reports that nothing was found; throwing here comes before
    // any receipt is touched.
    if (order.uuid().isEmpty())
        throw TextException(OrderFlowRun::text("Не удалось внести оплату"),
                            OrderFlowRun::text("Не найден заказ бронирования"));
    removeUnpaidReceipts(order.uuid());
    // Without is_advance the flow still clears the unpaid receipts and selects the order, but adds
    // no receipt.
    if (isAdvance)
        createAdvanceReceipt(order.uuid());
    transaction.commit();

    // Set after the commit, so a failure above leaves the current order as it was.
    appEnv->order.set(order);
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("receipt"), QStringLiteral("receipt_item")});
    return {};
}

Order BookingAdvanceFlow::findOrder() const
{
    // A given order_uuid wins; booking_uuid is then not looked at.
    if (!orderUuid.isEmpty())
        return logicService->orderLogic(orderUuid).order().result();
    const TableBooking booking = logicService->tableBookingLogic(bookingUuid).tableBooking().result();
    if (!booking.isValid() || booking.order_uuid().isEmpty())
        return Order();
    return logicService->orderLogic(booking.order_uuid()).order().result();
}

void BookingAdvanceFlow::createAdvanceReceipt(const QString &order)
{
    // The legal-entity model guards its rows against a reload, so the worker may look them up.
    const LegalEntity entity = appEnv->legalEntityModel.legalEntityByUuid(legalEntityUuid);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Receipt receipt;
    receipt.setUuid(newUuid());
    receipt.setOrderUuid(order);
    receipt.setType(QStringLiteral("advance"));
    receipt.setCreatedBy(appEnv->user.get().id);
    receipt.setLegalEntityUuid(legalEntityUuid);
    // An unknown legal entity does not stop the flow: the receipt keeps the requested uuid and
    // gets an empty taxation.
    receipt.setTaxation(entity.isValid() ? entity.taxation : QString());
    receipt.setCreatedAt(now);
    receipt.setUpdatedAt(now);
    // Must follow the setters and precede both inserts, since the table row and the sync row are
    // written from this marked copy.
    receipt = withEveryPropertyChanged(receipt);
    EntityRepo::insert(receipt).waitForFinished();
    appEnv->syncModel.insert(receipt).waitForFinished();
}

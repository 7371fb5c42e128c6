#include "flows/booking/openorderbookingflow.h"

#include "flows/booking/bookingrecords.h"
#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "logic/receiptitemlogic.h"
#include "logic/tablebookinglogic.h"
#include "models/entity/order.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemrecipechange.h"
#include "models/entity/receiptitemtag.h"
#include "models/entity/shift.h"
#include "models/entity/tablebooking.h"
#include "models/entity/tablebookingtotable.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/ordernumber/ordernumberservice.h"
#include "shared/exceptions/textexception.h"
#include "shared/quoting.h"
#include "shared/sql/transactionguard.h"

#include <QHash>

VL4_REGISTER_FLOW("open_order_booking_flow", OpenOrderBookingFlow)

using namespace BookingRecords;

namespace {

const QString kPrepayment = QStringLiteral("pre_payment");

QString refusal()
{
    return OrderFlowRun::text("Не удалось подтвердить бронирование");
}

// A booking's order is opened once: a second opening would copy the prepaid items onto further full
// receipts and bill them twice.
void requireNotOpened(const Order &order)
{
    if (!order.shift_uuid().isEmpty())
        throw TextException(refusal(), OrderFlowRun::text("Заказ бронирования уже открыт в смене"));
}

} // namespace

OpenOrderBookingFlow::OpenOrderBookingFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IChangeOrder(env, services, args, QStringLiteral("open_order_booking_flow"))
    , bookingUuid(Quoting::textArgument(args, QStringLiteral("uuid")))
{
}

QFuture<QList<QJSValue>> OpenOrderBookingFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][OPENORDERBOOKING]"),
                                            QStringLiteral("openorderbookingflow.cpp"),
                                            QStringLiteral("OpenOrderBookingFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return body(); });
}

QList<QJSValue> OpenOrderBookingFlow::body()
{
    const TableBooking booking = logicService->tableBookingLogic(bookingUuid).tableBooking().result();
    const Shift general = appEnv->generalShift.get();
    // An order opened without an open general shift would be dropped as a pending one by the next
    // flow that clears such receipts, its copied items with it.
    if (!general.isValid() || general.closed_at().isValid())
        throw TextException(refusal(), OrderFlowRun::text("Общая смена не открыта"));
    // Checked before a number is issued; checked again below, inside the transaction.
    if (booking.isValid() && !booking.order_uuid().isEmpty())
        requireNotOpened(logicService->orderLogic(booking.order_uuid()).order().result());

    QString number;
    if (!booking.order_uuid().isEmpty())
        number = orderNumberService->orderNumber(booking.order_uuid(), general.uuid());

    TransactionGuard transaction;
    const TableBooking current = logicService->tableBookingLogic(bookingUuid).tableBooking().result();
    Order order = current.isValid() ? logicService->orderLogic(current.order_uuid()).order().result() : Order();
    if (!current.isValid() || order.uuid().isEmpty())
        throw TextException(refusal(), OrderFlowRun::text("Не найден заказ"));
    requireNotOpened(order);

    order.setShiftUuid(general.uuid());
    order.setNumber(number);
    order.setCreatedBy(appEnv->user.get().id);
    const QList<TableBookingToTable> links =
        logicService->tableBookingLogic(bookingUuid).tableBookingsToTable().result();
    if (!links.isEmpty())
        order.setTableUuid(links.first().table_uuid());
    order.setUpdatedAt(QDateTime::currentDateTimeUtc());
    EntityRepo::insert(order).waitForFinished();
    appEnv->syncModel.insert(order).waitForFinished();

    removeUnpaidReceipts(order.uuid());
    copyPrepaidItems(order);
    transaction.commit();

    AppEnv::postTablesChanged(appEnv, {QStringLiteral("order"), QStringLiteral("receipt"),
                                       QStringLiteral("receipt_item")});
    return {};
}

void OpenOrderBookingFlow::copyPrepaidItems(const Order &order)
{
    const QList<Receipt> prepayments = logicService->orderLogic(order.uuid()).receipts(kPrepayment).result();
    const QList<ReceiptItem> items = logicService->orderLogic(order.uuid()).notReturnItems({kPrepayment}).result();

    QHash<QString, QString> fullReceiptOfEntity;
    for (const Receipt &prepayment : prepayments) {
        QList<ReceiptItem> gathered;
        for (const ReceiptItem &item : items) {
            if (item.receipt_uuid() == prepayment.uuid())
                gathered.append(item);
        }
        if (gathered.isEmpty())
            continue;
        const QString entity = prepayment.legal_entity_uuid();
        if (!fullReceiptOfEntity.contains(entity))
            fullReceiptOfEntity.insert(entity, createFullReceipt(order, prepayment).uuid());
        copyReceiptItems(gathered, fullReceiptOfEntity.value(entity));
    }
}

Receipt OpenOrderBookingFlow::createFullReceipt(const Order &order, const Receipt &prepayment)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Receipt receipt;
    receipt.setUuid(newUuid());
    receipt.setShiftUuid(order.shift_uuid());
    receipt.setOrderUuid(order.uuid());
    receipt.setType(QStringLiteral("full"));
    receipt.setCreatedBy(appEnv->user.get().id);
    receipt.setLegalEntityUuid(prepayment.legal_entity_uuid());
    receipt.setTaxation(prepayment.taxation());
    receipt.setCreatedAt(now);
    receipt.setUpdatedAt(now);
    receipt = withEveryPropertyChanged(receipt);
    EntityRepo::insert(receipt).waitForFinished();
    appEnv->syncModel.insert(receipt).waitForFinished();
    return receipt;
}

void OpenOrderBookingFlow::copyReceiptItems(const QList<ReceiptItem> &items, const QString &receiptUuid)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QHash<QString, QString> copyOf;
    for (const ReceiptItem &item : items)
        copyOf.insert(item.uuid(), newUuid());

    const int userId = appEnv->user.get().id;
    for (const ReceiptItem &item : items) {
        ReceiptItem copy = item;
        copy.setId(0);
        copy.setUuid(copyOf.value(item.uuid()));
        copy.setReceiptUuid(receiptUuid);
        copy.setCreatedAt(now);
        copy.setUpdatedAt(now);
        copy.setCreatedBy(userId);
        const QString parent = item.discount_parent_receipt_item_uuid();
        if (!parent.isEmpty() && copyOf.contains(parent))
            copy.setDiscountParentReceiptItemUuid(copyOf.value(parent));
        copy = withEveryPropertyChanged(copy);
        EntityRepo::insert(copy).waitForFinished();
        appEnv->syncModel.insert(copy).waitForFinished();
        copyRecipeChanges(item.uuid(), copy.uuid());
        copyItemTags(item.uuid(), copy.uuid());
    }
}

void OpenOrderBookingFlow::copyRecipeChanges(const QString &sourceItemUuid, const QString &targetItemUuid)
{
    const QList<ReceiptItemRecipeChange> changes =
        logicService->receiptItemLogic(sourceItemUuid).receiptItemRecipeChanges().result();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (ReceiptItemRecipeChange change : changes) {
        change.setId(0);
        change.setUuid(newUuid());
        change.setReceiptItemUuid(targetItemUuid);
        change.setCreatedAt(now);
        change.setUpdatedAt(now);
        change = withEveryPropertyChanged(change);
        EntityRepo::insert(change).waitForFinished();
        appEnv->syncModel.insert(change).waitForFinished();
    }
}

void OpenOrderBookingFlow::copyItemTags(const QString &sourceItemUuid, const QString &targetItemUuid)
{
    QList<ReceiptItemTag> tags = logicService->receiptItemLogic(sourceItemUuid).tags(false).result();
    if (tags.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (ReceiptItemTag &tag : tags) {
        tag.setUuid(newUuid());
        tag.setReceiptItemUuid(targetItemUuid);
        tag.setCreatedAt(now);
        tag.setUpdatedAt(now);
        tag = withEveryPropertyChanged(tag);
    }
    EntityRepo::insert(tags).waitForFinished();
    appEnv->syncModel.insert(tags).waitForFinished();
}

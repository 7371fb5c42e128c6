/*
 * Saves a booking and its order from one request, for both a new booking and a changed one. The
 * body loads or creates the two records, fills them from the request, and builds a single document
 * holding the order, the booking and its table links. That document is sent first, and its links
 * are then handed on to be stored, so both sides work from the same link uuids. Local rows are
 * written afterwards in one transaction, followed by the table notifications.
 */
#include "flows/booking/bookingtableflow.h"

#include "flows/booking/bookingrecords.h"
#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "logic/logicservice.h"
#include "logic/orderlogic.h"
#include "logic/orderstatuslogic.h"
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

#include <QSet>

VL4_REGISTER_FLOW("booking_table_flow", BookingTableFlow)

using namespace BookingRecords;

BookingTableFlow::BookingTableFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("booking_table_flow"))
    , backSyncDbService(services.backSyncDbService)
    , booking(args.value(QStringLiteral("booking")).toObject())
    , bookingUuid(Quoting::textArgument(booking, QStringLiteral("uuid")))
{
}

QFuture<QList<QJSValue>> BookingTableFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][BOOKINGTABLE]"),
                                            QStringLiteral("bookingtableflow.cpp"),
                                            QStringLiteral("BookingTableFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return body(); });
}

QList<QJSValue> BookingTableFlow::body()
{
    const auto text = [this](const char *key) { return Quoting::textArgument(booking, QString::fromLatin1(key)); };
    // An empty request uuid means a new booking; this one flag also decides between "post" and
    // "patch" in the document.
    const bool creating = bookingUuid.isEmpty();
    const int userId = appEnv->user.get().id;

    TableBooking stored = logicService->tableBookingLogic(bookingUuid).tableBooking().result();
    Order order = stored.isValid() ? logicService->orderLogic(stored.order_uuid()).order().result() : Order();
    // A change must name a stored booking with its order: otherwise the back end would be sent a change
    // of an order without identity and the booking could not be written afterwards.
    if (!creating && (!stored.isValid() || order.uuid().isEmpty()))
        throw TextException(OrderFlowRun::text("Не удалось сохранить бронирование"),
                            OrderFlowRun::text(stored.isValid() ? "Не найден заказ" : "Не найдено бронирование"));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Identity, author and creation time are set just once; a change keeps the stored values and
    // only moves updated_at.
    if (creating) {
        stored.setUuid(newUuid());
        stored.setCreatedBy(userId);
        stored.setCreatedAt(now);
    }
    stored.setUpdatedAt(now);
    stored.setNumberGuests(text("number_guests").toInt());
    stored.setStartAt(text("start_at"));
    stored.setEndAt(text("end_at"));
    // Read as a JSON number: 500 gives 500, while the string "500" or a missing key gives 0.
    stored.setMinOrderAmount(booking.value(QStringLiteral("min_order_amount")).toInt(0));
    stored.setPhoneNumber(text("phone_number"));
    stored.setName(text("name"));
    stored.setComment(text("comment"));

    if (creating) {
        order.setUuid(newUuid());
        order.setCreatedAt(QDateTime::currentDateTimeUtc());
        order.setCreatedBy(userId);
        // The booking refers to its order by uuid, so this link has to be in place before the
        // document is built and the rows are written.
        stored.setOrderUuid(order.uuid());
    }
    // Applies to changes too: saving an existing booking puts its order back to the first active
    // status.
    order.setStatus(logicService->orderStatusLogic(QString()).firstActive().result());
    order.setNumberGuests(stored.number_guests());
    order.setComment(text("comment"));
    order.setClientUuid(text("client_uuid"));
    order.setSource(QStringLiteral("local"));
    order.setSourceType(QStringLiteral("self"));
    order.setUpdatedAt(QDateTime::currentDateTimeUtc());

    const QJsonObject document = buildOrderDocument(order, stored, creating);
    // Throws on failure, and stands before the transaction so that nothing has been written
    // locally by then.
    sendOrdersDocument(backSyncDbService, document);

    TransactionGuard transaction;
    // Takes the links from the sent document instead of building them again, because
    // buildTableLinks makes fresh uuids on every call and the stored links would then differ from
    // the sent ones.
    saveTableLinks(document.value(QStringLiteral("tableBooking"))
                       .toObject()
                       .value(QStringLiteral("tableBookingToTables"))
                       .toArray());
    EntityRepo::insert(stored).waitForFinished();
    appEnv->syncModel.insert(stored).waitForFinished();
    EntityRepo::insert(order).waitForFinished();
    appEnv->syncModel.insert(order).waitForFinished();
    transaction.commit();

    // The order becomes the current one only when the request goes on to an advance or a
    // prepayment; a plain save leaves the current order alone.
    if (booking.value(QStringLiteral("is_advance")).toBool(false)
        || booking.value(QStringLiteral("is_prepayment")).toBool(false))
        appEnv->order.set(order);
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("order"), QStringLiteral("table_booking"),
                                       QStringLiteral("table_booking_to_table")});
    return {};
}

QJsonArray BookingTableFlow::buildTableLinks(const TableBooking &record) const
{
    const QString moment = isoUtc(QDateTime::currentDateTimeUtc());
    // Keyed by table, so each requested table can be matched to the link it already has.
    QHash<QString, TableBookingToTable> live;
    for (const TableBookingToTable &link : logicService->tableBookingLogic(bookingUuid).tableBookingsToTable().result())
        live.insert(link.table_uuid(), link);

    QJsonArray links;
    for (const QJsonValue &value : booking.value(QStringLiteral("table_uuids")).toArray()) {
        QJsonObject element = value.toObject();
        const QString tableUuid = Quoting::textArgument(element, QStringLiteral("table_uuid"));
        if (live.contains(tableUuid)) {
            // A kept table sends its stored link, with the old uuid and creation data, and ignores
            // what the request's element says.
            links.append(live.value(tableUuid).toJson());
            continue;
        }
        // The element is a copy of the request's, so its other keys travel along while the keys
        // set here override any the request carried.
        element.insert(QStringLiteral("uuid"), newUuid());
        element.insert(QStringLiteral("created_by"), appEnv->user.get().id);
        element.insert(QStringLiteral("table_booking_uuid"), record.uuid());
        element.insert(QStringLiteral("table_uuid"), tableUuid);
        element.insert(QStringLiteral("created_at"), moment);
        element.insert(QStringLiteral("updated_at"), moment);
        links.append(element);
    }
    return links;
}

QJsonObject BookingTableFlow::buildOrderDocument(const Order &order, const TableBooking &record, bool creating) const
{
    QJsonObject document = order.toJson();
    // Replaces the timestamps written by toJson with the UTC form from isoUtc.
    document.insert(QStringLiteral("created_at"), isoUtc(order.created_at()));
    document.insert(QStringLiteral("updated_at"), isoUtc(order.updated_at()));

    QJsonObject bookingPart = record.toJson();
    bookingPart.insert(QStringLiteral("tableBookingToTables"), buildTableLinks(record));
    const QString clientUuid = Quoting::textArgument(booking, QStringLiteral("client_uuid"));
    // With no client in the request the key is not added here, rather than being added as an empty
    // string.
    if (!clientUuid.isEmpty())
        bookingPart.insert(QStringLiteral("client_uuid"), clientUuid);
    document.insert(QStringLiteral("tableBooking"), bookingPart);
    document.insert(QStringLiteral("type_operation"), creating ? QStringLiteral("post") : QStringLiteral("patch"));
    return document;
}

void BookingTableFlow::saveTableLinks(const QJsonArray &links)
{
    // Read before any insert, so the removal loop below sees only links that existed earlier. With
    // stored tables A and B and a request for B and C, B is kept, C gets a new link and A is
    // marked deleted.
    const QList<TableBookingToTable> live =
        logicService->tableBookingLogic(bookingUuid).tableBookingsToTable().result();
    QStringList liveTables;
    for (const TableBookingToTable &link : live)
        liveTables.append(link.table_uuid());

    QSet<QString> kept;
    for (const QJsonValue &value : links) {
        const QJsonObject element = value.toObject();
        const QString tableUuid = Quoting::textArgument(element, QStringLiteral("table_uuid"));
        if (liveTables.contains(tableUuid)) {
            kept.insert(tableUuid);
            continue;
        }
        TableBookingToTable link;
        link.fromJson(element);
        // A link filled from JSON is new to the database, so all its properties are marked for the
        // journal.
        link = withEveryPropertyChanged(link);
        EntityRepo::insert(link).waitForFinished();
        appEnv->syncModel.insert(link).waitForFinished();
    }

    const QDateTime removedAt = QDateTime::currentDateTimeUtc();
    // Iterates by value because the list is const and each removed link is modified before it is
    // written.
    for (TableBookingToTable link : live) {
        if (kept.contains(link.table_uuid()))
            continue;
        // Removal is a write of the same row with deleted_at set, not an SQL delete, and it goes
        // to the sync model like any other change.
        link.setDeletedAt(removedAt);
        link.setUpdatedAt(removedAt);
        EntityRepo::insert(link).waitForFinished();
        appEnv->syncModel.insert(link).waitForFinished();
    }
}

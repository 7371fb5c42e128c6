#pragma once

#include "flows/iflow.h"

#include <QJsonArray>

class Order;
class TableBooking;

// Creates a table booking with the order it owns, or changes one ("booking"."uuid" given). The back end
// is told first, as a document of its "orders" resource; the links to the tables, the booking and the
// order are written, in one transaction, only once it has accepted.
class BookingTableFlow : public IFlow
{
public:
    BookingTableFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> body();
    // The document's "tableBookingToTables": the stored link for a table the booking keeps, a new link
    // (the request's element with the link's keys set) for any other.
    QJsonArray buildTableLinks(const TableBooking &booking) const;
    QJsonObject buildOrderDocument(const Order &order, const TableBooking &booking, bool creating) const;
    // Writes the new links of the document and removes the live links of tables it no longer names.
    void saveTableLinks(const QJsonArray &links);

    IService *backSyncDbService = nullptr;
    QJsonObject booking;
    QString bookingUuid;
};

#pragma once

#include "flows/ichangeorder.h"

class Order;

// Prepares the order of a table booking for an advance payment: drops the order's pending receipts
// (unpaid, without shift) and, when an advance is asked for, opens an empty "advance" receipt for the
// legal entity; the order then becomes the current one.
class BookingAdvanceFlow : public IChangeOrder
{
public:
    BookingAdvanceFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> body();
    // The order named by "order_uuid", or else the order of the booking named by "booking_uuid".
    Order findOrder() const;
    void createAdvanceReceipt(const QString &order);

    QString orderUuid;
    QString bookingUuid;
    QString legalEntityUuid;
    bool isAdvance = false;
};

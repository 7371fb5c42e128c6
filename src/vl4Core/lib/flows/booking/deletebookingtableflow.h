#pragma once

#include "flows/ichangeorder.h"

// Deletes a table booking: the back end is told to delete its order first; then the booking, its live
// links to tables, the order's unpaid receipts without shift and, while it was never opened in a shift,
// the order itself are deleted softly in one transaction.
class DeleteBookingTableFlow : public IChangeOrder
{
public:
    DeleteBookingTableFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> body();

    IService *backSyncDbService = nullptr;
    QString bookingUuid;
};

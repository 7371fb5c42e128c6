#pragma once

#include "flows/iflow.h"

class OrderNumberService;

// The base of the flows that change an order as a whole: they give an order its display
// number and may drop the order's receipts that were never paid nor taken into a shift.
class IChangeOrder : public IFlow
{
public:
    IChangeOrder(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &name);

protected:
    // Soft-deletes the order's live, unpaid receipts that belong to no shift, with their live
    // items, and journals every changed row. Runs on the flow's worker thread inside the
    // caller's open write transaction, blocks until each step is done and throws on failure;
    // the caller commits and announces "receipt" and "receipt_item".
    void removeUnpaidReceipts(const QString &orderUuid);

    OrderNumberService *orderNumberService;
};

#pragma once

#include "flows/iflow.h"
#include "models/entity/receiptitem.h"
#include "models/entity/receiptitemstatusat.h"

// Moves kitchen items one step on, "pending" -> "preparing" -> "ready", keeping for each the
// moments preparation began and ended. Identical plain items of one receipt move together when
// the point groups them.
class ReceiptItemStatusFlow : public IFlow
{
public:
    ReceiptItemStatusFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    void advanceStatus(ReceiptItem &item, ReceiptItemStatusAt &statusAt) const;
    bool isPlain(const ReceiptItem &item) const;

    QString m_uuid;
    QString m_receiptUuid;
    int m_menuId = 0;
};

#pragma once

#include "appcore/appservices.h"
#include "flows/iflow.h"

// Changes the client of an order as one write: the previous client's own receipt discount taken
// off, the client attached (with their discount) or detached, the previous client's promotions
// taken back and the new client's granted. A refusal at any step leaves the order as it was.
class ChangeOrderClientFlow : public IFlow
{
public:
    ChangeOrderClientFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    // The client has a discount of their own that leaves the order with them.
    bool hasOwnReceiptDiscount(const QString &clientUuid) const;

    AppServices m_services;
    QString m_orderUuid;
    QString m_clientUuid;
    bool m_unPinClient = false;
};

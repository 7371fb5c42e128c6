#pragma once

#include "models/entity/client.h"
#include "models/entity/discount.h"

#include <QFuture>
#include <QList>
#include <QString>

// Questions about the guests of the point, asked of the point database. An answer with an empty
// uuid means that no client was found.
class ClientLogic
{
public:
    explicit ClientLogic(const QString &uuid);

    // The stored client with this uuid, deleted or inactive ones included.
    QFuture<Client> client();
    // The active, not deleted client whose card or phone number is exactly this text.
    QFuture<Client> clientByNumber(const QString &number);
    // Every client that is not deleted, inactive ones included.
    QFuture<QList<Client>> clients();
    // The discount the bound client's record names; id 0 when there is none.
    QFuture<Discount> discount();

private:
    QString m_uuid;
};

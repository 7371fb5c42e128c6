#pragma once

#include "models/entity/client.h"

#include <QFuture>
#include <QString>

// Questions about one guest, asked of the point database.
class ClientLogic
{
public:
    explicit ClientLogic(const QString &uuid);

    // The stored client with this uuid; a record with an empty uuid when there is none.
    QFuture<Client> client();

private:
    QString m_uuid;
};

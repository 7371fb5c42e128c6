#include "models/entity/client.h"

Client::Client()
{
    m_is_male = true;
    m_is_active = true;
}

QString Client::tableName() const
{
    return QStringLiteral("client");
}

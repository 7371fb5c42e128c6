#include "models/entity/nplusonetoclient.h"

QString NPlusOneToClient::tableName() const
{
    return QStringLiteral("n_plus_one_to_client");
}

bool NPlusOneToClient::operator==(const NPlusOneToClient &other) const
{
    return uuid() == other.uuid() && updated_at() == other.updated_at();
}

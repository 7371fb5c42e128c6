#include "services/ordernumber/ordernumberservice.h"

namespace LocalSync {

QString unsentChangesCondition(quint8 role)
{
    return role == 1 ? QStringLiteral("is_sync = 0") : QStringLiteral("origin IS NULL AND is_sync = 0");
}

} // namespace LocalSync

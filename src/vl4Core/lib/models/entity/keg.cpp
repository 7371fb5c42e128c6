#include "models/entity/keg.h"

QString Keg::tableName() const
{
    return QStringLiteral("keg");
}

#include "logic/logicquery.h"

SqlCondition sqlEqualsOrEmpty(const QString &column, const QString &value)
{
    if (value.isEmpty())
        return {QStringLiteral(" (%1 IS NULL OR %1 = '') ").arg(column), {}};
    return {QStringLiteral(" %1 = ? ").arg(column), {value}};
}

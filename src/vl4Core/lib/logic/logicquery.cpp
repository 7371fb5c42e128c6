#include "logic/logicquery.h"

SqlCondition sqlEqualsOrEmpty(const QString &column, const QString &value)
{
    if (value.isEmpty())
        return {QStringLiteral(" (%1 IS NULL OR %1 = '') ").arg(column), {}};
    return {QStringLiteral(" %1 = ? ").arg(column), {value}};
}

QString sqlPlaceholders(qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

QVariantList sqlBoundList(const QStringList &values)
{
    QVariantList bound;
    bound.reserve(values.size());
    for (const QString &value : values)
        bound.append(value);
    return bound;
}

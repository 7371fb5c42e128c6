#include "models/discountstepmodel.h"

DiscountStepModel::DiscountStepModel(QObject* parent)
    : RecordListModel(QStringLiteral("DISCOUNTSTEP"), QStringLiteral("SELECT * FROM discount_step ORDER BY id ASC;"),
                      parent)
{
}

QHash<int, QByteArray> DiscountStepModel::roleNames() const
{
    return {
        {IdRole, "idRole"},         {DiscountIdRole, "discountIdRole"}, {StepRole, "stepRole"},
        {PercentRole, "percentRole"}, {UpAmountRole, "upAmountRole"},   {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
    };
}

QVariant DiscountStepModel::roleValue(const DiscountStep& step, int role) const
{
    switch (role) {
    case IdRole:
        return step.id;
    case DiscountIdRole:
        return step.discount_id;
    case StepRole:
        return step.step;
    case PercentRole:
        return step.percent;
    case UpAmountRole:
        return step.up_amount;
    case CreatedAtRole:
        return toSecsOrZero(step.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(step.updated_at);
    default:
        return {};
    }
}

QString DiscountStepModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    return QStringLiteral("DELETE FROM discount_step WHERE deleted_at IS NOT NULL");
}

DiscountStep DiscountStepModel::discountStepAt(int row) const
{
    return rowAt(row);
}

DiscountStep DiscountStepModel::discountStepById(int id) const
{
    return firstRow([id](const DiscountStep& step) { return step.id == id; });
}

QList<DiscountStep> DiscountStepModel::stepsByDiscountId(int discountId) const
{
    QReadLocker locker(&m_lock);
    QList<DiscountStep> steps;
    for (const DiscountStep& step : m_rows)
        if (step.discount_id == discountId)
            steps.append(step);
    return steps;
}

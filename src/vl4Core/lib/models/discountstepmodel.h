#pragma once

#include "models/entity/discountstep.h"
#include "models/recordlistmodel.h"

#include <QHash>

// Every step of the stepped discounts, by ascending id.
class DiscountStepModel : public RecordListModel<DiscountStep>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        DiscountIdRole,
        StepRole,
        PercentRole,
        UpAmountRole,
        CreatedAtRole,
        UpdatedAtRole,
    };

    explicit DiscountStepModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The step at the row, or the empty step.
    DiscountStep discountStepAt(int row) const;
    // The first step with this id, or the empty step.
    DiscountStep discountStepById(int id) const;
    // The steps of one discount in row order.
    QList<DiscountStep> stepsByDiscountId(int discountId) const;

protected:
    QVariant roleValue(const DiscountStep& step, int role) const override;
    QString purgeStatement(int day) const override;
};

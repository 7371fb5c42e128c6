#pragma once

#include "models/entity/discount.h"
#include "models/recordlistmodel.h"

#include <QHash>

// Every discount of the point, deleted and inactive ones included, by ascending id. The discount
// dialogs filter its rows by role; flows and money computations take copies with discountById()
// from any thread.
class DiscountModel : public RecordListModel<Discount>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        TypeRole,
        NameRole,
        PercentRole,
        SumRole,
        DescriptionRole,
        EntityRole,
        EntityIoTypeRole,
        CalcTypeRole,
        ForEntityRole,
        IsActiveRole,
        IsDefaultRole,
        IsStepsRole,
        CreatedAtRole,
        UpdatedAtRole,
        DeletedAtRole,
        ScheduleRole,
    };

    explicit DiscountModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first discount with this id, or the empty discount (not valid).
    Discount discountById(int id) const;
    // The discount at the row, or the empty discount.
    Discount discountAt(int row) const;
    // The row of the first discount with this id, or -1.
    int indexOfId(int id) const;

protected:
    QVariant roleValue(const Discount& discount, int role) const override;
    QString purgeStatement(int day) const override;
};

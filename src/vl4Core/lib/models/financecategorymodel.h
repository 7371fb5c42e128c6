#pragma once

#include "models/entity/financecategory.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The finance categories the terminal may use, not deleted.
class FinanceCategoryModel : public RecordListModel<FinanceCategory>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        ParentIdRole,
        NameRole,
        IsActiveRole,
        AllowReplenishmentRole,
        AllowExpenseRole,
        AllowTransferRole,
        CreatedAtRole,
        UpdatedAtRole,
        DeletedAtRole,
    };

    explicit FinanceCategoryModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first category with this id, or the empty category.
    FinanceCategory financeCategoryById(int id) const;

protected:
    QVariant roleValue(const FinanceCategory& category, int role) const override;
    QString purgeStatement(int day) const override;
};

#include "models/financecategorymodel.h"

FinanceCategoryModel::FinanceCategoryModel(QObject* parent)
    : RecordListModel(QStringLiteral("FINANCECATEGORY"),
                      QStringLiteral("SELECT * FROM finance_category WHERE deleted_at IS NULL and allow_in_terminal = 1"),
                      parent)
{
}

QHash<int, QByteArray> FinanceCategoryModel::roleNames() const
{
    return {{IdRole, "idRole"},
            {ParentIdRole, "parentIdRole"},
            {NameRole, "nameRole"},
            {IsActiveRole, "isActiveRole"},
            {AllowReplenishmentRole, "allowReplenishmentRole"},
            {AllowExpenseRole, "allowExpenseRole"},
            {AllowTransferRole, "allowTransferRole"},
            {CreatedAtRole, "createdAtRole"},
            {UpdatedAtRole, "updatedAtRole"},
            {DeletedAtRole, "deletedAtRole"}};
}

QVariant FinanceCategoryModel::roleValue(const FinanceCategory& category, int role) const
{
    switch (role) {
    case IdRole:
        return category.id;
    case ParentIdRole:
        return category.parent_id;
    case NameRole:
        return category.name;
    case IsActiveRole:
        return category.is_active;
    case AllowReplenishmentRole:
        return category.allow_replenishment;
    case AllowExpenseRole:
        return category.allow_expense;
    case AllowTransferRole:
        return category.allow_transfer;
    case CreatedAtRole:
        return toSecsOrZero(category.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(category.updated_at);
    case DeletedAtRole:
        return toSecsOrZero(category.deleted_at);
    default:
        return {};
    }
}

QString FinanceCategoryModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted categories that no cash transaction names.
    return QStringLiteral(" DELETE FROM finance_category WHERE deleted_at IS NOT NULL AND id NOT IN ( SELECT "
                          "finance_category_id FROM shift_transaction WHERE finance_category_id IS NOT NULL);");
}

FinanceCategory FinanceCategoryModel::financeCategoryById(int id) const
{
    return firstRow([id](const FinanceCategory& category) { return category.id == id; });
}

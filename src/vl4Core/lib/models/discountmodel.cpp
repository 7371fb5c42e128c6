#include "models/discountmodel.h"

DiscountModel::DiscountModel(QObject* parent)
    : RecordListModel(QStringLiteral("DISCOUNT"), QStringLiteral("SELECT * FROM discount ORDER BY id ASC;"), parent)
{
}

QHash<int, QByteArray> DiscountModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {TypeRole, "typeRole"},
        {NameRole, "nameRole"},
        {PercentRole, "percentRole"},
        {SumRole, "sumRole"},
        {DescriptionRole, "descriptionRole"},
        {EntityRole, "entityRole"},
        {EntityIoTypeRole, "entityIoTypeRole"},
        {CalcTypeRole, "calcTypeRole"},
        {ForEntityRole, "forEntityRole"},
        {IsActiveRole, "isActiveRole"},
        {IsDefaultRole, "isDefaultRole"},
        {IsStepsRole, "isStepsRole"},
        {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
        {DeletedAtRole, "deletedAtRole"},
        {ScheduleRole, "scheduleRole"},
    };
}

QVariant DiscountModel::roleValue(const Discount& discount, int role) const
{
    // The entity, flag and creation roles are declared but carry no value.
    switch (role) {
    case IdRole:
        return discount.id;
    case TypeRole:
        return discount.type;
    case NameRole:
        return discount.name;
    case PercentRole:
        return discount.percent;
    case SumRole:
        return discount.sum;
    case DescriptionRole:
        return discount.description;
    case CalcTypeRole:
        return discount.calc_type;
    case ForEntityRole:
        return discount.forEntity;
    case IsActiveRole:
        return discount.is_active;
    case DeletedAtRole:
        return toSecsOrZero(discount.deleted_at);
    case ScheduleRole:
        return discount.schedule;
    default:
        return {};
    }
}

QString DiscountModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted discounts that no receipt, receipt item or step refers to.
    return QStringLiteral("DELETE FROM discount WHERE deleted_at IS NOT NULL AND id NOT IN (  SELECT discount_id FROM "
                          "receipt WHERE discount_id IS NOT NULL  UNION  SELECT discount_id FROM receipt_item WHERE "
                          "discount_id IS NOT NULL  UNION  SELECT discount_id FROM discount_step WHERE discount_id IS "
                          "NOT NULL );");
}

Discount DiscountModel::discountById(int id) const
{
    return firstRow([id](const Discount& discount) { return discount.id == id; });
}

Discount DiscountModel::discountAt(int row) const
{
    return rowAt(row);
}

int DiscountModel::indexOfId(int id) const
{
    return firstRowIndex([id](const Discount& row) { return row.id == id; });
}

#include "models/paymenttypemodel.h"

PaymentTypeModel::PaymentTypeModel(QObject* parent)
    : RecordListModel(QStringLiteral("PAYMENTTYPE"),
                      QStringLiteral("SELECT * FROM payment_type WHERE is_active = 1 AND deleted_at IS NULL ORDER BY ")
                          + epochSecondsExpression(QStringLiteral("created_at")) + QStringLiteral(";"),
                      parent)
{
}

QHash<int, QByteArray> PaymentTypeModel::roleNames() const
{
    return {{IdRole, "idRole"},         {TypeRole, "typeRole"}, {NameRole, "nameRole"},
            {IsFiscalRole, "isFiscalRole"}, {IconRole, "iconRole"}, {ImageRole, "imageRole"}};
}

QVariant PaymentTypeModel::roleValue(const PaymentType& type, int role) const
{
    switch (role) {
    case IdRole:
        return type.id;
    case TypeRole:
        return type.type;
    case NameRole:
        return type.name;
    case IsFiscalRole:
        return type.is_fiscal;
    case IconRole:
        return type.icon;
    case ImageRole:
        return type.image;
    default:
        return {};
    }
}

QString PaymentTypeModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted payment types that no receipt payment names.
    return QStringLiteral(" DELETE FROM payment_type  WHERE deleted_at IS NOT NULL AND id NOT IN ( SELECT "
                          "payment_type_id FROM receipt_payment WHERE payment_type_id IS NOT NULL )");
}

QList<PaymentType> PaymentTypeModel::paymentTypes() const
{
    return rows();
}

PaymentType PaymentTypeModel::paymentTypeAt(int row) const
{
    return rowAt(row);
}

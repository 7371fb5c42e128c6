#include "models/barcodemodel.h"

#include "shared/markirovkaparser.h"

BarcodeModel::BarcodeModel(QObject* parent)
    : RecordListModel(QStringLiteral("BARCODE"),
                      QStringLiteral(" SELECT MIN(id) AS id, barcode,   MAX(menu_id) AS menu_id,   MAX(nomenclature_id) AS "
                                     "nomenclature_id,   MAX(recipe_uuid) AS recipe_uuid,   MAX(")
                          + epochSecondsExpression(QStringLiteral("created_at")) + QStringLiteral(") AS created_at,   MAX(")
                          + epochSecondsExpression(QStringLiteral("updated_at")) + QStringLiteral(") AS updated_at,   MAX(")
                          + epochSecondsExpression(QStringLiteral("deleted_at"))
                          + QStringLiteral(") AS deleted_at FROM barcode  WHERE deleted_at IS NULL  GROUP BY barcode  ORDER "
                                           "BY MIN(id);"),
                      parent)
{
}

QHash<int, QByteArray> BarcodeModel::roleNames() const
{
    return {{IdRole, "idRole"},           {MenuIdRole, "menuIdRole"},       {BarcodeRole, "barcodeRole"},
            {CreatedAtRole, "createdAtRole"}, {UpdatedAtRole, "updatedAtRole"}, {DeletedAtRole, "deletedAtRole"}};
}

QVariant BarcodeModel::roleValue(const Barcode& barcode, int role) const
{
    switch (role) {
    case IdRole:
        return barcode.id;
    case MenuIdRole:
        return barcode.menu_id;
    case BarcodeRole:
        return barcode.barcode;
    case CreatedAtRole:
        return toSecsOrZero(barcode.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(barcode.updated_at);
    case DeletedAtRole:
        return toSecsOrZero(barcode.deleted_at);
    default:
        return {};
    }
}

QString BarcodeModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    return QStringLiteral(" DELETE  FROM barcode  WHERE deleted_at IS NOT NULL");
}

Barcode BarcodeModel::barcodeByCode(const MarkirovkaParser& code) const
{
    return firstRow([&code](const Barcode& barcode) { return code.matches(barcode.barcode); });
}

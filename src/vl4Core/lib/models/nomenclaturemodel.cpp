#include "models/nomenclaturemodel.h"

NomenclatureModel::NomenclatureModel(QObject* parent)
    : RecordListModel(QStringLiteral("NOMENCLATURE"), QStringLiteral("SELECT * FROM nomenclature ORDER BY id ASC;"),
                      parent)
{
}

QHash<int, QByteArray> NomenclatureModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {UuidRole, "uuidRole"},
        {NameRole, "nameRole"},
        {CategoryIdRole, "categoryIdRole"},
        {TypeRole, "typeRole"},
        {DescriptionRole, "descriptionRole"},
        {CreatedAtRole, "createdAtRole"},
        {DeleteAtRole, "deleteAtRole"},
    };
}

QVariant NomenclatureModel::roleValue(const Nomenclature& nomenclature, int role) const
{
    switch (role) {
    case IdRole:
        return nomenclature.id;
    case UuidRole:
        return nomenclature.uuid;
    case NameRole:
        return nomenclature.name;
    case CategoryIdRole:
        return nomenclature.category_id;
    case TypeRole:
        return nomenclature.type;
    case DescriptionRole:
        return nomenclature.description;
    case CreatedAtRole:
        return toSecsOrZero(nomenclature.created_at);
    case DeleteAtRole:
        return toSecsOrZero(nomenclature.deleted_at);
    default:
        return {};
    }
}

QString NomenclatureModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    return QStringLiteral(" DELETE FROM nomenclature WHERE deleted_at IS NOT NULL");
}

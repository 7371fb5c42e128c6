#include "models/legalentitymodel.h"

LegalEntityModel::LegalEntityModel(QObject* parent)
    : RecordListModel(QStringLiteral("LEGALENTITY"),
                      QStringLiteral("SELECT * FROM legal_entity WHERE deleted_at IS NULL ORDER BY id ASC;"), parent)
{
}

QHash<int, QByteArray> LegalEntityModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {UuidRole, "uuidRole"},
        {ParentIdRole, "parentIdRole"},
        {TaxationRole, "taxationRole"},
        {ReverseNameRole, "reverseNameRole"},
        {NameRole, "nameRole"},
        {InnRole, "innRole"},
        {KppRole, "kppRole"},
        {LegalAdressRole, "legalAdressRole"},
        {PostAdressRole, "postAdressRole"},
        {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
        {DeletedAtRole, "deletedAtRole"},
    };
}

QVariant LegalEntityModel::roleValue(const LegalEntity& entity, int role) const
{
    switch (role) {
    case IdRole:
        return entity.id;
    case UuidRole:
        return entity.uuid;
    case ParentIdRole:
        return entity.parent_id;
    case TaxationRole:
        return entity.taxation;
    case ReverseNameRole:
        return entity.reverse_name;
    case NameRole:
        return entity.name;
    case InnRole:
        return entity.inn;
    case KppRole:
        return entity.kpp;
    case LegalAdressRole:
        return entity.legal_address;
    case PostAdressRole:
        return entity.post_address;
    case CreatedAtRole:
        return toSecsOrZero(entity.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(entity.updated_at);
    case DeletedAtRole:
        return toSecsOrZero(entity.deleted_at);
    default:
        return {};
    }
}

QString LegalEntityModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    // Deleted legal entities that no receipt names.
    return QStringLiteral(" DELETE FROM legal_entity  WHERE deleted_at IS NOT NULL AND uuid NOT IN ( SELECT "
                          "legal_entity_uuid FROM receipt WHERE legal_entity_uuid IS NOT NULL )");
}

LegalEntity LegalEntityModel::legalEntityByUuid(const QString& uuid) const
{
    return firstRow([&uuid](const LegalEntity& entity) { return entity.uuid == uuid; });
}

LegalEntity LegalEntityModel::legalEntityById(int id) const
{
    return firstRow([id](const LegalEntity& entity) { return entity.id == id; });
}

LegalEntity LegalEntityModel::legalEntityAt(int row) const
{
    return rowAt(row);
}

int LegalEntityModel::indexById(int id) const
{
    return firstRowIndex([id](const LegalEntity& row) { return row.id == id; });
}

#include "models/recipechangemodel.h"

RecipeChangeModel::RecipeChangeModel(QObject* parent)
    : RecordListModel(QStringLiteral("RECIPECHANGE"), QStringLiteral("SELECT * FROM recipe_change ORDER BY id ASC;"),
                      parent)
{
}

QHash<int, QByteArray> RecipeChangeModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {UuidRole, "uuidRole"},
        {PriceRole, "priceRole"},
        {NameRole, "nameRole"},
        {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
    };
}

QVariant RecipeChangeModel::roleValue(const RecipeChange& change, int role) const
{
    switch (role) {
    case IdRole:
        return change.id;
    case UuidRole:
        return change.uuid;
    case NameRole:
        return change.name;
    case CreatedAtRole:
        return toSecsOrZero(change.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(change.updated_at);
    default:
        return {};
    }
}

QString RecipeChangeModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    return QStringLiteral("DELETE FROM recipe_change WHERE deleted_at IS NOT NULL");
}

void RecipeChangeModel::rebuildIndex()
{
    m_rowById.clear();
    m_rowByUuid.clear();
    m_rowById.reserve(m_rows.size());
    m_rowByUuid.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        m_rowByUuid.insert(m_rows.at(row).uuid, row);
        m_rowById.insert(m_rows.at(row).id, row);
    }
}

RecipeChange RecipeChangeModel::recipeChangeById(int id) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_rowById.constFind(id);
    return found == m_rowById.cend() ? RecipeChange() : m_rows.at(found.value());
}

RecipeChange RecipeChangeModel::recipeChangeByUuid(const QString& uuid) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_rowByUuid.constFind(uuid);
    return found == m_rowByUuid.cend() ? RecipeChange() : m_rows.at(found.value());
}

RecipeChange RecipeChangeModel::recipeChangeAt(int row) const
{
    return rowAt(row);
}

int RecipeChangeModel::indexOfId(int id) const
{
    return firstRowIndex([id](const RecipeChange& change) { return change.id == id; });
}

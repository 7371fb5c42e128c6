#include "models/recipechangetomodel.h"

RecipeChangeToModel::RecipeChangeToModel(QObject* parent)
    : RecordListModel(QStringLiteral("RECIPECHANGETO"),
                      QStringLiteral("SELECT * FROM recipe_change_to ORDER BY id ASC;"), parent)
{
}

QHash<int, QByteArray> RecipeChangeToModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {PriceRole, "priceRole"},
        {RecipeChangeUuidRole, "recipeChangeUuidRole"},
        {NomenclatureIdRole, "nomenclatureIdRole"},
        {NomenclatureRecipeIdRole, "nomenclatureRecipeIdRole"},
        {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
    };
}

QVariant RecipeChangeToModel::roleValue(const RecipeChangeTo& choice, int role) const
{
    switch (role) {
    case IdRole:
        return choice.id;
    case PriceRole:
        return choice.price;
    case NomenclatureIdRole:
        return choice.nomenclature_id;
    case NomenclatureRecipeIdRole:
        return choice.nomenclature_recipe_id;
    case CreatedAtRole:
        return toSecsOrZero(choice.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(choice.updated_at);
    default:
        return {};
    }
}

QString RecipeChangeToModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    return QStringLiteral("DELETE FROM recipe_change_to WHERE deleted_at IS NOT NULL");
}

void RecipeChangeToModel::rebuildIndex()
{
    m_rowById.clear();
    m_rowById.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowById.insert(m_rows.at(row).id, row);
}

RecipeChangeTo RecipeChangeToModel::recipeChangeToById(int id) const
{
    QReadLocker locker(&m_lock);
    const auto found = m_rowById.constFind(id);
    return found == m_rowById.cend() ? RecipeChangeTo() : m_rows.at(found.value());
}

RecipeChangeTo RecipeChangeToModel::recipeChangeToAt(int row) const
{
    return rowAt(row);
}

int RecipeChangeToModel::indexOfId(int id) const
{
    return firstRowIndex([id](const RecipeChangeTo& choice) { return choice.id == id; });
}

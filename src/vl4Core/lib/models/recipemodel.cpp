#include "models/recipemodel.h"

RecipeModel::RecipeModel(QObject* parent)
    : RecordListModel(QStringLiteral("RECIPE"), QStringLiteral("SELECT * FROM recipe ORDER BY id ASC;"), parent)
{
}

QHash<int, QByteArray> RecipeModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {UuidRole, "uuidRole"},
        {NomenclatureIdRole, "nomenclatureIdRole"},
        {IsDefaultRole, "isDefaultRole"},
        {NameRole, "nameRole"},
        {PriceRole, "priceRole"},
        {QuantityRole, "quantityRole"},
        {ActiveFromRole, "activeFromRole"},
        {ActiveToRole, "activeToRole"},
        {CreatedAtRole, "createdAtRole"},
        {UpdatedAtRole, "updatedAtRole"},
        {DeletedAtRole, "deletedAtRole"},
        {QuantityInRole, "quantityInRole"},
        {MinQuantityInRole, "minQuantityInRole"},
        {StepQuantityInRole, "stepQuantityInRole"},
        {ProcessDescriptionRole, "processDescriptionRole"},
    };
}

QVariant RecipeModel::roleValue(const Recipe& recipe, int role) const
{
    switch (role) {
    case IdRole:
        return recipe.id;
    case UuidRole:
        return recipe.uuid;
    case NomenclatureIdRole:
        return recipe.nomenclature_id;
    case IsDefaultRole:
        return recipe.is_default;
    case NameRole:
        return recipe.name;
    case PriceRole:
        return recipe.price;
    case QuantityRole:
        return recipe.quantity;
    case ActiveFromRole:
        return recipe.active_from;
    case ActiveToRole:
        return recipe.active_to;
    case CreatedAtRole:
        return toSecsOrZero(recipe.created_at);
    case UpdatedAtRole:
        return toSecsOrZero(recipe.updated_at);
    case DeletedAtRole:
        return toSecsOrZero(recipe.deleted_at);
    case QuantityInRole:
        return recipe.quantity_in;
    case MinQuantityInRole:
        return recipe.min_quantity_in;
    case StepQuantityInRole:
        return recipe.step_quantity_in;
    case ProcessDescriptionRole:
        return recipe.process_description;
    default:
        return {};
    }
}

QString RecipeModel::purgeStatement(int day) const
{
    Q_UNUSED(day);
    return QStringLiteral(" DELETE FROM recipe WHERE deleted_at IS NOT NULL");
}

Recipe RecipeModel::recipeById(int id) const
{
    return firstRow([id](const Recipe& recipe) { return recipe.id == id; });
}

Recipe RecipeModel::recipeByUuid(const QString& uuid) const
{
    return firstRow([&uuid](const Recipe& recipe) { return recipe.uuid == uuid; });
}

int RecipeModel::indexOfId(int id) const
{
    return firstRowIndex([id](const Recipe& recipe) { return recipe.id == id; });
}

void RecipeModel::shareWithHeld(Recipe& recipe, QSet<QString>& repeated) const
{
    // Recipes are named for their portion, and thousands of them share a few names.
    if (!recipe.name.isEmpty())
        recipe.name = *repeated.insert(recipe.name);
}

#pragma once

#include "models/entity/recipe.h"
#include "models/recordlistmodel.h"

#include <QHash>

// Every recipe of the catalogue by ascending id, deleted ones included. The modifier view of the
// menu page asks recipeById() for the recipe chosen for an item.
class RecipeModel : public RecordListModel<Recipe>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        NomenclatureIdRole,
        IsDefaultRole,
        NameRole,
        PriceRole,
        QuantityRole,
        ActiveFromRole,
        ActiveToRole,
        CreatedAtRole,
        UpdatedAtRole,
        DeletedAtRole,
        QuantityInRole,
        MinQuantityInRole,
        StepQuantityInRole,
        ProcessDescriptionRole,
    };

    explicit RecipeModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The first recipe with this id, or the empty recipe (not valid).
    Recipe recipeById(int id) const;
    // The first recipe with exactly this uuid (letter case counts), or the empty recipe.
    Recipe recipeByUuid(const QString& uuid) const;
    // The row of the first recipe with this id, or -1.
    int indexOfId(int id) const;

protected:
    QVariant roleValue(const Recipe& recipe, int role) const override;
    void shareWithHeld(Recipe& recipe, QSet<QString>& repeated) const override;
    QString purgeStatement(int day) const override;
};

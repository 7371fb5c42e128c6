#pragma once

#include "models/entity/recipechangeto.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The choices of the modifier groups by ascending id, deleted ones included, with an index by id.
// The money computations look a choice up by id from any thread.
class RecipeChangeToModel : public RecordListModel<RecipeChangeTo>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        PriceRole,
        // Declared for the views; the row names its group by id only.
        RecipeChangeUuidRole,
        NomenclatureIdRole,
        NomenclatureRecipeIdRole,
        CreatedAtRole,
        UpdatedAtRole,
    };

    explicit RecipeChangeToModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The choice with this id (the later row when two share it), or the empty choice (not valid).
    RecipeChangeTo recipeChangeToById(int id) const;
    RecipeChangeTo recipeChangeToAt(int row) const;
    // The row of the first choice with this id, or -1.
    int indexOfId(int id) const;

protected:
    QVariant roleValue(const RecipeChangeTo& choice, int role) const override;
    QString purgeStatement(int day) const override;
    void rebuildIndex() override;

private:
    QHash<int, int> m_rowById;
};

#pragma once

#include "models/entity/recipechange.h"
#include "models/recordlistmodel.h"

#include <QHash>

// The modifier groups of the recipes by ascending id, deleted ones included, with indexes by id and
// uuid. The money computations look a group up by id from any thread.
class RecipeChangeModel : public RecordListModel<RecipeChange>
{
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        UuidRole,
        // Declared for the views; a group has no price of its own.
        PriceRole,
        NameRole,
        CreatedAtRole,
        UpdatedAtRole,
    };

    explicit RecipeChangeModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    // The group with this id (the later row when two share it), or the empty group (not valid).
    RecipeChange recipeChangeById(int id) const;
    // The group with this uuid (the later row when two share it), or the empty group.
    RecipeChange recipeChangeByUuid(const QString& uuid) const;
    RecipeChange recipeChangeAt(int row) const;
    // The row of the first group with this id, or -1.
    int indexOfId(int id) const;

protected:
    QVariant roleValue(const RecipeChange& change, int role) const override;
    QString purgeStatement(int day) const override;
    void rebuildIndex() override;

private:
    QHash<int, int> m_rowById;
    QHash<QString, int> m_rowByUuid;
};

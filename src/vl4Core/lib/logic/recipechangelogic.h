#pragma once

#include "models/entity/recipechange.h"

#include <QFuture>
#include <QList>
#include <QString>

// Questions about the modifier groups of recipes ("add", "remove", "change").
class RecipeChangeLogic
{
public:
    explicit RecipeChangeLogic(const QString &uuid);

    // The group with the bound uuid.
    QFuture<RecipeChange> recipeChange() const;
    // The group with this id; the bound uuid is not used.
    QFuture<RecipeChange> byId(int id) const;
    // The ids of every group of type "change", deleted and inactive ones included.
    QFuture<QList<int>> listChangeId() const;

private:
    QString m_uuid;
};

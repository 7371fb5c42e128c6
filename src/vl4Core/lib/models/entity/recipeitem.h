#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// One ingredient line of a recipe: the ingredient, its quantities and whether the guest may leave
// it out or change it. Reference data: read by hand from its row.
class RecipeItem : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    int recipe_id = 0;
    int nomenclature_id = 0;
    // The ingredient's own recipe; 0 for none.
    int nomenclature_recipe_id = 0;
    double quantity_writeoff = 0.0;
    double quantity_gross = 0.0;
    double quantity_net = 0.0;
    double cold_percent = 0.0;
    double hot_percent = 0.0;
    double quantity = 0.0;
    bool can_remove = false;
    bool can_modified = false;
    double min_quantity = 0.0;
    double max_quantity = 0.0;
    QString prepare_description;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};

#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// One choice of a modifier group, with its price and steps.
class RecipeChangeTo : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    int recipe_change_id = 0;
    int nomenclature_recipe_id = 0;
    int nomenclature_id = 0;
    double step_quantity = 0.0;
    int step_max = 0;
    int step_min = 0;
    bool is_sub_free = false;
    bool is_active = true;
    int price = 0;
    int sort_position = 0;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};

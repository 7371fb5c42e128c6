#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// A modifier group of a recipe: "add" adds its choices, "change" puts a choice in place of the
// group's nomenclature.
class RecipeChange : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    int nomenclature_recipe_id = 0;
    int nomenclature_id = 0;
    bool is_required = false;
    bool is_multiple = false;
    bool is_active = true;
    int max_steps = 0;
    QString name;
    QString type;
    int sort_position = 0;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
};

#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// One way of making a nomenclature, with its own price and yield.
class Recipe : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery &query) override;
    bool isValid() const override;

    int id = 0;
    QString uuid;
    int nomenclature_id = 0;
    int recipe_size_id = 0;
    bool is_default = false;
    QString name;
    int price = 0;
    double quantity = 0.0;
    double active_from = 0.0;
    double active_to = 0.0;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
    double quantity_in = 0.0;
    double min_quantity_in = 0.0;
    double step_quantity_in = 0.0;
    QString process_description;
};

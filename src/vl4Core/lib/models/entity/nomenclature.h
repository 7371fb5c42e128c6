#pragma once

#include "models/entity/baseentity.h"

#include <QDateTime>
#include <QString>

// One item of the product catalogue, with its texts for the guest, nutrition values, unit and the
// sale class that marks kegs and alcohol. Reference data: read by hand from its row.
class Nomenclature : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery& query) override;
    bool isValid() const override;

    // Kegs are sold by the keg's own code, not by the code of each pour.
    bool isKeg() const;
    bool isAlcohol() const;
    bool isLightAlcohol() const;
    bool isStrongAlcohol() const;

    int id = 0;
    QString uuid;
    int category_id = 0;
    // "dish", "goods"...: item pricing tells dishes from goods by it.
    QString type;
    QString name;
    QString sale_specification;
    int default_quantity_gross = 0;
    int default_quantity_net = 0;
    int default_quantity = 0;
    int default_quantity_writeoff = 0;
    int default_cold_percent = 0;
    int default_hot_percent = 0;
    QString description;
    QString compound;
    QString allergens;
    double carbohydrate = 0.0;
    double fat = 0.0;
    double protein = 0.0;
    double kilocalories = 0.0;
    QDateTime created_at;
    QDateTime updated_at;
    QDateTime deleted_at;
    QString image;
    QString measurement;
    QString measurement_code;
};

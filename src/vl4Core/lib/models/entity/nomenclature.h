#pragma once

#include "models/entity/baseentity.h"

#include <QString>

// A good of the warehouse that menu items sell; read here for its sale kind.
class Nomenclature : public BaseEntity
{
public:
    QString tableName() const override;
    void fromSqlQuery(const QSqlQuery& query) override;
    bool isValid() const override;

    // Kegs are sold by the keg's own code, not by the code of each pour.
    bool isKeg() const;

    int id = 0;
    QString uuid;
    QString name;
    // "dish", "goods"...: item pricing tells dishes from goods by it.
    QString type;
    QString sale_specification;
};

#pragma once

#include "models/entity/nomenclature.h"

#include <QFuture>

// Questions about one good of the catalogue, by its id.
class NomenclatureLogic
{
public:
    explicit NomenclatureLogic(int id);

    // The first row with this id; a record with id 0 when there is none.
    QFuture<Nomenclature> nomenclature() const;
    // Every recipe row of the good, deleted and inactive ones included.
    QFuture<int> recipeCount() const;

private:
    int m_id;
};

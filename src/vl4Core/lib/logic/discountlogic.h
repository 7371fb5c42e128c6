#pragma once

#include "models/entity/discount.h"

#include <QFuture>

// Questions about one discount or bonus programme, asked of the point database.
class DiscountLogic
{
public:
    explicit DiscountLogic(int id);

    // The discount with this id; a record with id 0 when there is none.
    QFuture<Discount> discount();

private:
    int m_id;
};

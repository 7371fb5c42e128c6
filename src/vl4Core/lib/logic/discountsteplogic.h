#pragma once

#include "models/entity/discountstep.h"

#include <QFuture>

// Questions about the steps of a discount whose percent grows with the amount spent.
class DiscountStepLogic
{
public:
    explicit DiscountStepLogic(int id);

    QFuture<DiscountStep> discountStep() const;
    // The step of that discount with the highest threshold strictly below the amount; a step
    // with id 0 when none qualifies. The bound id is not used.
    QFuture<DiscountStep> discountStepByAmount(int discountId, int amount) const;

private:
    int m_id;
};

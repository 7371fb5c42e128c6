#include "logic/discountsteplogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

DiscountStepLogic::DiscountStepLogic(int id) : m_id(id) {}

QFuture<DiscountStep> DiscountStepLogic::discountStep() const
{
    return LogicQuery::first<DiscountStep>(QStringLiteral("SELECT * FROM discount_step WHERE id = ?"), {m_id});
}

QFuture<DiscountStep> DiscountStepLogic::discountStepByAmount(int discountId, int amount) const
{
    return LogicQuery::first<DiscountStep>(QStringLiteral(" SELECT * FROM discount_step  WHERE discount_id = ?"
                                                         " AND up_amount < ? ORDER BY up_amount DESC  LIMIT 1;"),
                                          {discountId, amount});
}

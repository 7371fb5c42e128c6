#pragma once

#include "logic/servicefee.h"

#include <optional>

// What the discount dialogs add to the prices they show: the service fee already contained in
// the shown price, and the point's fee rule when a service fee applies.
struct DiscountPriceContext
{
    int includedServiceFee = 0;
    std::optional<ServiceFeeRule> feeRule;

    // The fee on an amount under the rule; 0 without one.
    int feeOn(int amount) const { return feeRule ? serviceFeeAmount(*feeRule, amount) : 0; }
};

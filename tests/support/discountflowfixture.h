#pragma once

#include "flowbench.h"

#include <memory>

class EnvMathCoreContext;

namespace TestSupport {

// The flow bench with the money service reading the environment's lists and the point's queries, as
// the core wires it, for the discount and promotion flows: the point's discounts are in the
// environment's discount list (reloadDiscounts() after changing the table).
class DiscountFlowFixture
{
public:
    DiscountFlowFixture();
    ~DiscountFlowFixture();

    bool isValid() const { return m_bench->isValid(); }
    FlowBench &bench() const { return *m_bench; }
    const OrderFixture &db() const { return m_bench->fixture(); }
    AppEnv *env() const { return m_bench->env(); }

    bool reloadDiscounts() const;

private:
    class Context;
    std::unique_ptr<Context> m_context;
    std::unique_ptr<FlowBench> m_bench;
    std::unique_ptr<EnvMathCoreContext> m_envContext;
};

} // namespace TestSupport

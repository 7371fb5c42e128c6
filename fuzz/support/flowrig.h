#pragma once

#include "appcore/appservices.h"

#include <QString>

#include <memory>

class AppEnv;

namespace TestSupport {
class EmptyMathCoreContext;
class FlowBench;
} // namespace TestSupport

namespace Fuzz {

class SavedDatabase;

// The point of the tests' flow bench (the order fixture with the services the order and item flows
// take), made once per process, with marked goods to scan: menu 13 is sold with a marking code and
// is found by the barcode of GTIN 04601234567890, menu 10 by the weight barcode 2212345000000, and
// item "im" of order o1 waits for its code. Before every input the database is put back, the
// environment and the services are made anew, the payment objects and barcodes are loaded, user 1
// is signed in and the open order o1 of the open general shift g2 is selected.
class FlowRig
{
public:
    static FlowRig &instance();

    void reset();
    AppEnv *env() const;
    const AppServices &services() const;

private:
    FlowRig();
    ~FlowRig();

    std::unique_ptr<TestSupport::EmptyMathCoreContext> m_math;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
    std::unique_ptr<SavedDatabase> m_saved;
};

} // namespace Fuzz

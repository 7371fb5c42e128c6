#pragma once

#include "appcore/appservices.h"
#include "models/entity/shift.h"
#include "models/entity/user.h"
#include "services/env/config/waiterconfig.h"
#include "services/env/tableset.h"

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
// take), made once per process with its environment and services, with marked goods to scan: menu 13
// is sold with a marking code and is found by the barcode of GTIN 04601234567890, menu 10 by the
// weight barcode 2212345000000, and item "im" of order o1 waits for its code. Before every input the
// database is put back, the tables that the last input changed are announced again, so that the
// environment's lists read the rows put back (the payment objects and barcodes are loaded anew when
// theirs changed), and the session is as it was made: user 1 signed in, the open general shift g2,
// no personal shift, and the open order o1 selected.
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
    // What the flows may change of the session, as the rig was made.
    struct Session
    {
        Shift generalShift;
        Shift personalShift;
        User user;
        QString domain;
        bool domainLocked = false;
        WaiterConfig waiterConfig;
    };
    Session m_session;
    TableSet m_changed;

    void loadLists();
};

} // namespace Fuzz

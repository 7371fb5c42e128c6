#pragma once

#include "appcore/appservices.h"
#include "pointdbfixture.h"

#include <QString>

#include <memory>

class AppEnv;
class BusinessAccessService;
class LogicService;

namespace TestSupport {

// What a flow runs against in the tests of flows that start from an empty point (FlowBench holds
// the order data set): a migrated point database with no rows, the environment, the logic service
// and the business rules, and the services block that hands the last two to a flow. Made in a
// test's init and dropped in its cleanup, so each test starts afresh; a test adds the further
// services its flow needs to services().
class EmptyFlowBench
{
public:
    EmptyFlowBench();
    ~EmptyFlowBench();

    EmptyFlowBench(const EmptyFlowBench &) = delete;
    EmptyFlowBench &operator=(const EmptyFlowBench &) = delete;

    // False when the point database could not be migrated.
    bool isValid() const { return m_db.isValid(); }
    const PointDbFixture &db() const { return m_db; }
    AppEnv *env() const { return m_env.get(); }
    LogicService *logic() const { return m_logic.get(); }
    BusinessAccessService *businessAccess() const { return m_businessAccess.get(); }
    AppServices &services() { return m_services; }

    // The rows of a table of the point database; -1 when they cannot be counted.
    static int rowsOf(const QString &table);

private:
    // Declared in the order they are made; they go in the reverse one.
    PointDbFixture m_db;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogicService> m_logic;
    std::unique_ptr<BusinessAccessService> m_businessAccess;
    AppServices m_services;
};

} // namespace TestSupport

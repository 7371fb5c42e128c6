#include "emptyflowbench.h"

#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "services/useraccess/businessaccessservice.h"

#include <QSqlQuery>

namespace TestSupport {

EmptyFlowBench::EmptyFlowBench()
    : m_env(std::make_unique<AppEnv>())
    , m_logic(std::make_unique<LogicService>(m_env.get()))
    , m_businessAccess(std::make_unique<BusinessAccessService>(m_env.get(), m_logic.get(), nullptr))
{
    m_services.logicService = m_logic.get();
    m_services.businessAccessService = m_businessAccess.get();
}

EmptyFlowBench::~EmptyFlowBench() = default;

int EmptyFlowBench::rowsOf(const QString &table)
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace TestSupport

#include "flows/flowresult.h"

bool FlowResult::isFailure() const
{
    return !m_result.isEmpty() && m_result.first().toBool();
}

QString FlowResult::message() const
{
    return m_result.isEmpty() ? QString() : m_result.at(0).toString();
}

QString FlowResult::description() const
{
    return m_result.size() < 2 ? QString() : m_result.at(1).toString();
}

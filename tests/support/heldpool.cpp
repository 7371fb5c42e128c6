#include "heldpool.h"

#include <utility>

namespace TestSupport {

HeldPool::HeldPool(QThreadPool *pool)
    : m_pool(pool)
    , m_threads(m_pool->maxThreadCount())
{
    m_pool->setMaxThreadCount(1);
    m_pool->start([gate = m_gate] { gate->acquire(); });
}

HeldPool::~HeldPool()
{
    release();
}

void HeldPool::release()
{
    if (!m_held)
        return;
    letGo();
    m_pool->waitForDone();
}

void HeldPool::letGo()
{
    if (!std::exchange(m_held, false))
        return;
    m_gate->release();
    m_pool->setMaxThreadCount(m_threads);
}

} // namespace TestSupport

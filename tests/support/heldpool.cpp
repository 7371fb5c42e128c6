#include "heldpool.h"

#include <QThreadPool>

namespace TestSupport {

HeldPool::HeldPool()
    : m_pool(QThreadPool::globalInstance())
    , m_threads(m_pool->maxThreadCount())
{
    m_pool->setMaxThreadCount(1);
    m_pool->start([this] { m_gate.acquire(); });
}

HeldPool::~HeldPool()
{
    release();
}

void HeldPool::release()
{
    if (!m_held)
        return;
    m_held = false;
    m_gate.release();
    m_pool->waitForDone();
    m_pool->setMaxThreadCount(m_threads);
}

} // namespace TestSupport

#pragma once

#include <QSemaphore>

class QThreadPool;

namespace TestSupport {

// Holds the application's thread pool to one thread, kept busy until release() or the end of the
// scope, so that work started meanwhile is still in flight when a test looks at it (work that ends at
// once is taken at once). Released, the pool runs what waited, is waited for, and gets its threads back.
class HeldPool
{
public:
    HeldPool();
    ~HeldPool();
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

    // Lets the held work run, waits until the pool is done and gives it its threads back; once only.
    void release();

private:
    QThreadPool *m_pool;
    int m_threads;
    QSemaphore m_gate;
    bool m_held = true;
};

} // namespace TestSupport

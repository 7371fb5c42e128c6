#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace TestSupport {

// Holds a thread pool (the application's, unless told otherwise) to one thread, kept busy until
// release() or the end of the scope, so that work started meanwhile is still in flight when a test
// looks at it (work that ends at once is taken at once). Released, the pool runs what waited, is
// waited for, and gets its threads back. letGo() gives the threads back without waiting, for a pool
// whose work may wait in turn for the GUI thread that lets it go (the edit checks' PIN requests and
// questions).
class HeldPool
{
public:
    explicit HeldPool(QThreadPool *pool = QThreadPool::globalInstance());
    ~HeldPool();
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;

    // Lets the held work run, waits until the pool is done and gives it its threads back; once only.
    void release();
    // Lets the held work run and gives the pool its threads back at once; once only.
    void letGo();

private:
    QThreadPool *m_pool;
    int m_threads;
    // Shared with the task that keeps the pool busy, which may outlive a hold that was let go.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_held = true;
};

} // namespace TestSupport

#include "progresswait.h"

#include <QTest>

namespace TestSupport {

bool ProgressWait::until(const std::function<bool()> &done, const std::function<qint64()> &progress) const
{
    const QDeadlineTimer bound(boundMs);
    QDeadlineTimer stall(stallMs);
    qint64 seen = progress();
    while (!done()) {
        const qint64 now = progress();
        if (now > seen) {
            seen = now;
            stall.setRemainingTime(stallMs);
        }
        if (stall.hasExpired() || bound.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace TestSupport

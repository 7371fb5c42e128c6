#include "shared/servicelifetime.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

class TestServiceLifetime : public QObject
{
    Q_OBJECT
private slots:
    // The core's teardown ends the lifetime while a page's work may be in a service on a pool thread:
    // the end lets that work finish before the services go, and no work gets in afterwards. A use
    // taken within another (a service that calls back into the page's work) is granted.
    void endWaitsForTheUseUnderWayAndRefusesLaterOnes()
    {
        ServiceLifetime lifetime;
        std::atomic<bool> inUse = false;
        std::atomic<bool> released = false;
        bool nestedGranted = false;
        std::unique_ptr<QThread> work(QThread::create([&] {
            {
                const ServiceLifetime::Use use = lifetime.use();
                const ServiceLifetime::Use nested = lifetime.use();
                nestedGranted = bool(use) && bool(nested);
                inUse = true;
                while (!lifetime.ended())
                    QThread::yieldCurrentThread();
                released = true;
            }
        }));
        work->start();
        while (!inUse)
            QThread::yieldCurrentThread();

        lifetime.end();
        const bool releasedBeforeTheEnd = released;
        QVERIFY(work->wait(30000));
        QVERIFY(nestedGranted);
        QVERIFY(releasedBeforeTheEnd);
        QVERIFY(!lifetime.use());
        lifetime.end(); // a second end, as the core's base class makes, returns at once
        QVERIFY(!lifetime.use());
    }
};

QTEST_GUILESS_MAIN(TestServiceLifetime)

#include "tst_servicelifetime.moc"

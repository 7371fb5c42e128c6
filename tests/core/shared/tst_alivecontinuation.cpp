#include "shared/alivecontinuation.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

enum class Parent { Value, Failure, Cancellation };

QFuture<int> endedWith(Parent how)
{
    QPromise<int> promise;
    promise.start();
    if (how == Parent::Value)
        promise.addResult(4);
    else if (how == Parent::Failure)
        promise.setException(std::make_exception_ptr(std::runtime_error("broken")));
    else
        promise.future().cancel();
    promise.finish();
    return promise.future();
}

// A future whose end comes in Qt's two steps on demand: first marked finished, then what was attached run.
template<typename T>
struct TwoStepEnd : QFutureInterface<T>
{
    void markFinished() { QFutureInterfaceBase::reportFinished(); }
    void runAttached() const { QFutureInterfaceBase::runContinuation(); }
};

QString outcome(QFuture<int> future)
{
    if (!future.isFinished())
        return QStringLiteral("pending");
    try {
        future.waitForFinished();
    } catch (const std::runtime_error &e) {
        return QStringLiteral("failed: ") + QString::fromLatin1(e.what());
    }
    if (future.isCanceled())
        return QStringLiteral("cancelled");
    return QString::number(future.result());
}

} // namespace

class TestAliveContinuation : public QObject
{
    Q_OBJECT

private slots:
    // The continuation is called as future.then() calls it: with the value, or with the whole future, which
    // then also sees failures; a cancellation passes on without a call.
    void callsAsThenDoes_data()
    {
        QTest::addColumn<int>("parent");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("called");
        QTest::newRow("value") << int(Parent::Value) << false << "5" << true;
        QTest::newRow("value, whole future") << int(Parent::Value) << true << "5" << true;
        QTest::newRow("failure passes on") << int(Parent::Failure) << false << "failed: broken" << false;
        QTest::newRow("failure seen by the whole future") << int(Parent::Failure) << true << "-1" << true;
        QTest::newRow("cancellation passes on") << int(Parent::Cancellation) << false << "cancelled" << false;
        QTest::newRow("cancellation, whole future") << int(Parent::Cancellation) << true << "cancelled" << false;
    }

    void callsAsThenDoes()
    {
        QFETCH(int, parent);
        QFETCH(bool, whole);
        QFETCH(QString, expected);
        QFETCH(bool, called);
        QObject context;
        bool ran = false;
        QFuture<int> next;
        if (whole) {
            next = thenWhileAlive(endedWith(Parent(parent)), &context, [&ran](QFuture<int> ended) {
                ran = true;
                try {
                    return ended.result() + 1;
                } catch (const std::runtime_error &) {
                    return -1;
                }
            });
        } else {
            next = thenWhileAlive(endedWith(Parent(parent)), &context, [&ran](int value) {
                ran = true;
                return value + 1;
            });
        }
        // A future that has ended is taken at once, as then() takes it on the context's own thread.
        QCOMPARE(outcome(next), expected);
        QCOMPARE(ran, called);
    }

    // A future ending on another thread is first marked finished, then what was attached to it is run.
    // A continuation attached between the two steps is taken once, with the value.
    void attachedWhileTheFutureEnds()
    {
        TwoStepEnd<int> producer;
        producer.reportStarted();
        producer.reportResult(4);
        producer.markFinished();
        QObject context;
        int ran = 0;
        QFuture<int> next = thenWhileAlive(producer.future(), &context, [&ran](int value) {
            ++ran;
            return value + 1;
        });
        producer.runAttached();
        QTRY_VERIFY(next.isFinished());
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
        QCOMPARE(next.result(), 5);
    }

    // The same gap for every helper of the header: the parent (or an unwrapped future's inner future) is
    // marked finished, the helper attaches, and only then does the parent run what was attached to it. Each
    // handler runs once and its result holds what the handler gave. QFuture's own then(), onFailed(),
    // onCanceled() and unwrap() attached in that gap run a second time over a promise already handed on.
    void everyHelperRunsOnceInTheGap_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thenOnce") << "thenOnce" << "5";
        QTest::newRow("onFailedOnce") << "onFailedOnce" << "-1";
        QTest::newRow("onCanceledOnce") << "onCanceledOnce" << "-2";
        QTest::newRow("unwrapOnce, the outer future in the gap") << "unwrapOnce outer" << "4";
        QTest::newRow("unwrapOnce, the inner future in the gap") << "unwrapOnce inner" << "4";
        QTest::newRow("thenWhileAlive, attached off the context's thread") << "thenWhileAlive elsewhere" << "5";
        QTest::newRow("onFailedWhileAlive") << "onFailedWhileAlive" << "-1";
        QTest::newRow("onCanceledWhileAlive") << "onCanceledWhileAlive" << "-2";
    }

    void everyHelperRunsOnceInTheGap()
    {
        QFETCH(QString, helper);
        QFETCH(QString, expected);
        TwoStepEnd<int> producer;
        producer.reportStarted();
        if (helper.startsWith(u"onFailed"))
            producer.reportException(std::make_exception_ptr(std::runtime_error("broken")));
        else if (helper.startsWith(u"onCanceled"))
            producer.cancel();
        else
            producer.reportResult(4);
        producer.markFinished();
        QObject context;
        int ran = 0;
        QFuture<int> next;
        TwoStepEnd<int> inner;
        TwoStepEnd<QFuture<int>> outerEnd;
        if (helper == u"thenOnce") {
            next = thenOnce(producer.future(), [&ran](int value) { return ++ran, value + 1; });
        } else if (helper == u"onFailedOnce") {
            next = onFailedOnce(producer.future(), [&ran](const std::runtime_error &) { return ++ran, -1; });
        } else if (helper == u"onCanceledOnce") {
            next = onCanceledOnce(producer.future(), [&ran]() { return ++ran, -2; });
        } else if (helper == u"unwrapOnce outer") {
            outerEnd.reportStarted();
            outerEnd.reportResult(QtFuture::makeReadyFuture(4));
            outerEnd.markFinished();
            next = unwrapOnce(outerEnd.future());
            ran = 1;
        } else if (helper == u"unwrapOnce inner") {
            inner.reportStarted();
            inner.reportResult(4);
            inner.markFinished();
            next = unwrapOnce(QtFuture::makeReadyFuture(inner.future()));
            ran = 1;
        } else if (helper == u"thenWhileAlive elsewhere") {
            QThread *attacher = QThread::create([&] {
                next = thenWhileAlive(producer.future(), &context, [&ran](int value) { return ++ran, value + 1; });
            });
            attacher->start();
            attacher->wait();
            delete attacher;
        } else if (helper == u"onFailedWhileAlive") {
            next = onFailedWhileAlive(producer.future(), &context, [&ran](const std::runtime_error &) { return ++ran, -1; });
        } else {
            next = onCanceledWhileAlive(producer.future(), &context, [&ran]() { return ++ran, -2; });
        }
        producer.runAttached();
        outerEnd.runAttached();
        inner.runAttached();
        QTRY_VERIFY(next.isFinished());
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
        QCOMPARE(next.resultCount(), 1);
        QCOMPARE(outcome(next), expected);
    }

    // A future ends on one worker thread while another worker attaches to it, round after round, all let go
    // at the same moment; the unwrapped rounds end their inner future on a third thread then too. Each end
    // takes Qt's two steps, and every other round keeps the gap between them open until the attach is made:
    // every continuation runs exactly once and hands on its value.
    void attachedOnAPoolThreadWhileTheFutureEndsOnAnother_data()
    {
        QTest::addColumn<bool>("unwrapped");
        QTest::newRow("thenOnce") << false;
        QTest::newRow("unwrapOnce") << true;
    }

    void attachedOnAPoolThreadWhileTheFutureEndsOnAnother()
    {
        QFETCH(bool, unwrapped);
        // Up to 500 rounds, fewer where a loaded machine makes 10 s pass first.
        const int most = 500;
        QElapsedTimer spent;
        spent.start();
        std::atomic_int ran{0};
        int right = 0;
        int rounds = 0;
        for (int round = 0; round < most && (round < 100 || spent.elapsed() < 10000); ++round, ++rounds) {
            TwoStepEnd<int> outer;
            TwoStepEnd<int> inner;
            outer.reportStarted();
            inner.reportStarted();
            std::atomic_int ready{0};
            std::atomic_bool go{false};
            QFuture<int> next;
            const auto startTogether = [&ready, &go] {
                ++ready;
                while (!go.load()) {
                }
            };
            std::atomic_bool attached{false};
            // Every other round holds the gap open until the attach is made; the others leave it to chance.
            const auto endInTwoSteps = [round, &attached](TwoStepEnd<int> &end) {
                end.reportResult(round);
                end.markFinished();
                const QDeadlineTimer held(round % 2 ? 1000 : 0);
                while (!attached.load() && !held.hasExpired()) {
                }
                end.runAttached();
            };
            QThread *ender = QThread::create([&] {
                startTogether();
                endInTwoSteps(outer);
            });
            QThread *innerEnder = QThread::create([&] {
                startTogether();
                endInTwoSteps(inner);
            });
            QThread *attacher = QThread::create([&] {
                startTogether();
                if (unwrapped) {
                    QFuture<int> innerFuture = inner.future();
                    next = unwrapOnce(thenOnce(outer.future(), [&ran, innerFuture](int) { return ++ran, innerFuture; }));
                } else {
                    next = thenOnce(outer.future(), [&ran](int value) { return ++ran, value; });
                }
                attached = true;
            });
            ender->start();
            innerEnder->start();
            attacher->start();
            while (ready.load() != 3) {
            }
            go = true;
            for (QThread *thread : {ender, innerEnder, attacher}) {
                thread->wait();
                delete thread;
            }
            QDeadlineTimer hang(30000);
            while (!next.isFinished() && !hang.hasExpired())
                QThread::msleep(1);
            QVERIFY2(next.isFinished(), qPrintable(QStringLiteral("round %1 never ended").arg(round)));
            if (next.result() == round)
                ++right;
        }
        QCOMPARE(ran.load(), rounds);
        QCOMPARE(right, rounds);
    }

    // A context gone before the future ends: never called, the result is cancelled and what follows the
    // result learns of it.
    void contextGoneFirstCancels()
    {
        auto context = std::make_unique<QObject>();
        QPromise<int> promise;
        promise.start();
        bool ran = false;
        bool cancelSeen = false;
        QFuture<void> next = thenWhileAlive(promise.future(), context.get(), [&ran](int) { ran = true; })
                                 .onCanceled([&cancelSeen] { cancelSeen = true; });
        context.reset();
        promise.addResult(1);
        promise.finish();
        QTRY_VERIFY(next.isFinished());
        QVERIFY(!ran);
        QVERIFY(cancelSeen);
    }

    // The future ends on a worker thread at the moment its context is deleted here. A plain then(context, ...)
    // may post the call to the freed context (a crash under the address sanitizer within a few hundred
    // rounds); here every round ends cancelled and the continuation never runs.
    void contextDeletedWhileTheFutureEndsElsewhere()
    {
        int ran = 0;
        int cancelled = 0;
        const int rounds = 5000;
        for (int round = 0; round < rounds; ++round) {
            auto *context = new QObject;
            QPromise<int> promise;
            promise.start();
            QFuture<int> next = thenWhileAlive(promise.future(), context, [&ran](int value) {
                ++ran;
                return value;
            });
            std::atomic_int step{0};
            QThread *worker = QThread::create([&] {
                step = 1;
                while (step.load() != 2) {
                }
                promise.addResult(round);
                promise.finish();
            });
            worker->start();
            while (step.load() != 1) {
            }
            step = 2;
            delete context;
            worker->wait();
            delete worker;
            QTRY_VERIFY(next.isFinished());
            if (next.isCanceled())
                ++cancelled;
        }
        QCOMPARE(ran, 0);
        QCOMPARE(cancelled, rounds);
    }

    // What the continuation holds (a script callback, a model, a shared object of this thread) is let go on
    // the context's thread, never on the worker that ends the future, whether the continuation ran or the
    // context had gone. The worker lets go of its part of the chain at about the time this thread takes the
    // call, so either may be the last holder.
    void capturesAreLetGoOnTheContextsThread_data()
    {
        QTest::addColumn<bool>("contextGone");
        QTest::newRow("continuation runs") << false;
        QTest::newRow("context gone") << true;
    }

    void capturesAreLetGoOnTheContextsThread()
    {
        QFETCH(bool, contextGone);
        struct Capture
        {
            std::atomic<QThread *> *releasedOn = nullptr;
            ~Capture() { releasedOn->store(QThread::currentThread()); }
        };
        const int rounds = 500;
        int elsewhere = 0;
        int ran = 0;
        for (int round = 0; round < rounds; ++round) {
            std::atomic<QThread *> releasedOn{nullptr};
            auto context = std::make_unique<QObject>();
            QPromise<int> promise;
            promise.start();
            {
                auto capture = std::make_shared<Capture>();
                capture->releasedOn = &releasedOn;
                thenWhileAlive(promise.future(), context.get(), [capture, &ran](int) { ++ran; });
            }
            if (contextGone)
                context.reset();
            QThread *worker = QThread::create([&promise, round] {
                promise.addResult(round);
                promise.finish();
            });
            worker->start();
            QDeadlineTimer deadline(5000);
            while (!(releasedOn.load() && worker->isFinished()) && !deadline.hasExpired())
                QCoreApplication::processEvents();
            worker->wait();
            delete worker;
            QVERIFY(releasedOn.load());
            if (releasedOn.load() != QThread::currentThread())
                ++elsewhere;
        }
        QCOMPARE(elsewhere, 0);
        QCOMPARE(ran, contextGone ? 0 : rounds);
    }
};

QTEST_GUILESS_MAIN(TestAliveContinuation)
#include "tst_alivecontinuation.moc"

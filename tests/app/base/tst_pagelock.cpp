#include "actions/iaction.h"
#include "appcore/iappcore.h"
#include "base/pagelock.h"
#include "pages/pages.h"
#include "pages/pageservices.h"
#include "shared/exceptions/textexception.h"

#include <QJSEngine>
#include <QPromise>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// A core whose flows, local or on the hub, end when the test says so.
class HeldCore : public IAppCore
{
public:
    QStringList asked;
    std::shared_ptr<QPromise<FlowResult>> pending;

    QFuture<FlowResult> dispatch(const QString &name, const QJsonObject &) override { return take(name); }
    QFuture<FlowResult> dispatchOnHub(const QString &name, const QJsonObject &) override
    {
        return take(QStringLiteral("hub:") + name);
    }

private:
    QFuture<FlowResult> take(const QString &name)
    {
        asked << name;
        pending = std::make_shared<QPromise<FlowResult>>();
        pending->start();
        return pending->future();
    }
};

// An action that holds the page it is given and lets it go only when told.
class HoldingAction : public IAction
{
public:
    explicit HoldingAction(PageLock *lock) : IAction(nullptr, nullptr, Pages(), PageServices(), nullptr), m_lock(lock) {}

    QFuture<void> run() override
    {
        holdPage(m_lock, true);
        return QFuture<void>();
    }
    void holdFromAnotherThread(bool held)
    {
        std::unique_ptr<QThread> thread(QThread::create([this, held] { holdPage(m_lock, held); }));
        thread->start();
        thread->wait();
    }

private:
    PageLock *m_lock;
};

} // namespace

class TestPageLock : public QObject
{
    Q_OBJECT

private slots:
    void holdEndsEveryWay_data()
    {
        QTest::addColumn<QString>("ending");
        for (const char *ending : {"released", "released on another thread", "last copy gone",
                                   "last copy gone on another thread", "deadline", "page left", "switch let go"})
            QTest::newRow(ending) << QString::fromLatin1(ending);
    }

    // However a hold ends, the page takes touches again, announced once each way.
    void holdEndsEveryWay()
    {
        QFETCH(QString, ending);
        PageLock lock;
        lock.setDeadline(ending == QLatin1String("deadline") ? 1 : 600000);
        QSignalSpy changes(&lock, &PageLock::heldChanged);
        std::optional<PageLock::Hold> hold = lock.hold();
        QVERIFY(lock.isHeld());
        QVERIFY(hold->isActive());

        const auto onAnotherThread = [](std::function<void()> work) {
            std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
            thread->start();
            thread->wait();
        };
        if (ending == QLatin1String("released"))
            hold->release();
        else if (ending == QLatin1String("released on another thread"))
            onAnotherThread([&hold] { hold->release(); });
        else if (ending == QLatin1String("last copy gone"))
            hold.reset();
        else if (ending == QLatin1String("last copy gone on another thread"))
            onAnotherThread([moved = std::move(*hold)]() mutable { moved = PageLock::Hold(); });
        else if (ending == QLatin1String("page left"))
            lock.leave();
        else if (ending == QLatin1String("switch let go"))
            lock.setHeld(false);
        QTRY_VERIFY(!lock.isHeld());
        QCOMPARE(changes.size(), 2);
        if (hold)
            QVERIFY(!hold->isActive());
    }

    // The page is held while any hold is on; the page's own switch takes one hold of its own, and
    // each of its writes is announced once, also one that changes nothing.
    void pageHeldUntilEveryHoldEnds()
    {
        PageLock lock;
        QSignalSpy changes(&lock, &PageLock::heldChanged);
        PageLock::Hold first = lock.hold();
        PageLock::Hold second = lock.hold();
        first.release();
        QVERIFY(lock.isHeld());
        first.release();
        QVERIFY(lock.isHeld());
        second.release();
        QVERIFY(!lock.isHeld());
        QCOMPARE(changes.size(), 2);

        lock.setHeld(true);
        lock.setHeld(true);
        QVERIFY(lock.isHeld());
        QCOMPARE(changes.size(), 4);
        PageLock::Hold third = lock.hold();
        lock.setHeld(false);
        QVERIFY(!lock.isHeld());
        QVERIFY(!third.isActive());
        QCOMPARE(changes.size(), 5);
        lock.setHeld(false);
        QCOMPARE(changes.size(), 6);
    }

    // An action's hold goes with the action, whichever thread took it.
    void actionHoldEndsWithTheAction()
    {
        PageLock lock;
        auto action = std::make_unique<HoldingAction>(&lock);
        action->run();
        QVERIFY(lock.isHeld());
        action->holdFromAnotherThread(false);
        QTRY_VERIFY(!lock.isHeld());
        action->holdFromAnotherThread(true);
        QTRY_VERIFY(lock.isHeld());
        action.reset();
        QVERIFY(!lock.isHeld());
    }

    void viewWorkAnsweredOnce_data()
    {
        QTest::addColumn<bool>("onHub");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("answer");
        for (const bool onHub : {false, true}) {
            const QString where = QLatin1String(onHub ? "hub, " : "local, ");
            QTest::newRow(qPrintable(where + "done")) << onHub << "done" << QStringList{"", ""};
            QTest::newRow(qPrintable(where + "done with values")) << onHub << "values" << QStringList{"", "1700000000"};
            QTest::newRow(qPrintable(where + "refused")) << onHub << "refused"
                                                         << QStringList{"Главная касса не ответила", "Проверьте"};
            QTest::newRow(qPrintable(where + "cancelled")) << onHub << "cancelled"
                                                           << QStringList{AppException().message(), ""};
            QTest::newRow(qPrintable(where + "page left first")) << onHub << "left" << QStringList();
        }
    }

    // The view's own flow or hub request holds the page until it ends, and its callback hears the
    // ending once; after the page was left it hears nothing.
    void viewWorkAnsweredOnce()
    {
        QFETCH(bool, onHub);
        QFETCH(QString, ending);
        QFETCH(QStringList, answer);
        HeldCore core;
        PageLock lock(&core);
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("answers"), engine.newArray());
        const QJSValue callback =
            engine.evaluate(QStringLiteral("(function() { answers.push(Array.prototype.slice.call(arguments)); })"));
        if (onHub)
            lock.remoteDispatch(QStringLiteral("print_precheck"), QJsonObject(), callback);
        else
            lock.dispatch(QStringLiteral("undo_discount_item"), QJsonObject(), callback);
        QCOMPARE(core.asked, QStringList{onHub ? "hub:print_precheck" : "undo_discount_item"});
        QVERIFY(lock.isHeld());

        if (ending == QLatin1String("done")) {
            core.pending->addResult(FlowResult());
        } else if (ending == QLatin1String("values")) {
            core.pending->addResult(FlowResult({QJSValue(QString()), QJSValue(QStringLiteral("1700000000"))}));
        } else if (ending == QLatin1String("refused")) {
            core.pending->setException(TextException(answer.at(0), answer.at(1)));
        } else if (ending == QLatin1String("cancelled")) {
            core.pending->future().cancel();
        } else {
            lock.leave();
            QVERIFY(!lock.isHeld());
            core.pending->addResult(FlowResult());
        }
        core.pending->finish();
        QTRY_VERIFY(!lock.isHeld());
        const QJSValue answers = engine.globalObject().property(QStringLiteral("answers"));
        if (!answer.isEmpty())
            QTRY_COMPARE(answers.property(QStringLiteral("length")).toInt(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(answers.property(QStringLiteral("length")).toInt(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty())
            QCOMPARE(answers.property(0).toVariant().toStringList(), answer);
    }
};

QTEST_MAIN(TestPageLock)
#include "tst_pagelock.moc"

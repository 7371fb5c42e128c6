/*
 * Drives the shift page the way its screen and the environment do, and checks what it shows and
 * announces. init() builds a fresh environment, services and page for each test, while the fixture
 * database is shared by them all, so changes to the shift table are undone within the test. A test
 * sets a user or a shift on the environment, posts a table change or calls the page, then waits
 * for a signal or a value, because much of the page's data is loaded in the background.
 */
#include "logic/logicservice.h"
#include "logic/shiftlogic.h"
#include "orderfixture.h"
#include "recordedlog.h"
#include "pages/shift/shiftpage.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/useraccess/useraccessservice.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::OrderFixture;

namespace {

// Lets the pool finish a load and the GUI thread apply it.
void settle(QFuture<void> future)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    QCoreApplication::processEvents();
}

} // namespace

class TestShiftPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fixture.isValid());
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE user_general SET pin = '1111' WHERE id = 1")));
        // The order of these two updates matters: run the other way round, the one without a
        // condition would overwrite the creator of p2.
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE shift SET created_by = 1")));
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE shift SET created_by = 2 WHERE uuid = '%1'").arg(m_fixture.uuid("p2"))));
    }

    // Runs before each test and each data row. A failed check here skips that test.
    void init()
    {
        m_env = std::make_unique<AppEnv>();
        m_logic = std::make_unique<LogicService>(m_env.get());
        m_access = std::make_unique<UserAccessService>(m_env.get());
        // PageServices gets plain pointers; the objects stay owned by the members of this class
        // and have to outlive the page.
        PageServices services;
        services.userAccessService = m_access.get();
        services.logicService = m_logic.get();
        // Shifts and users are loaded before the page is made, so the page can find a waiter's
        // shifts and a creator's name as soon as a user is set.
        settle(m_env->shiftModel.update());
        settle(m_env->userModel.update());
        QCOMPARE(m_env->shiftModel.rowCount(), 6);
        m_page = std::make_unique<ShiftPage>(m_env.get(), services);
    }

    void cleanup()
    {
        // The reverse of the order in init(): the page goes first, as it was given pointers to all
        // the others, and the environment goes last.
        m_page.reset();
        m_access.reset();
        m_logic.reset();
        m_env.reset();
    }

    void startsEmpty()
    {
        QCOMPARE(m_page->personalReportShiftUuid(), QString());
        QVERIFY(m_page->personalShiftStatistic().isEmpty() && m_page->shiftStatistic().isEmpty());
        QVERIFY(!m_page->visiblePersonalReport() && !m_page->isClosedShift() && !m_page->isOpenPersonalShift());
        QCOMPARE(m_page->personalRevenue() + m_page->receiptCount() + m_page->expense(), 0);
    }

    void signedInWaiterSeesTheLatestPersonalShift_data()
    {
        QTest::addColumn<int>("userId");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("createdBy");
        // p2 was created by user 2, whose name comes out as a single space; p3 below was created
        // by user 1 and shows a full name.
        QTest::newRow("open latest shift") << 1 << "p2" << false << " ";
        QTest::newRow("only shift of the other waiter") << 2 << "p3" << false << "Иван Иванов";
        QTest::newRow("waiter without personal shifts") << 5 << "" << false << "";
    }

    void signedInWaiterSeesTheLatestPersonalShift()
    {
        QFETCH(int, userId);
        QFETCH(QString, shown);
        QFETCH(bool, closed);
        QFETCH(QString, createdBy);
        // Both spies are attached before the user is set, so that signals sent from within set()
        // are counted.
        QSignalSpy revenue(m_page.get(), &ShiftPage::personalRevenueChanged);
        QSignalSpy access(m_page.get(), &ShiftPage::userAccessOpenPersonalShiftChanged);
        User user;
        user.id = userId;
        m_env->user.set(user);
        // Checked without waiting: the access signal has to come during set() itself, while the
        // revenue below arrives later from a load.
        QCOMPARE(access.count(), 1);
        QVERIFY(!m_page->userAccessOpenPersonalShift()); // an empty rights string grants nothing
        QCOMPARE(m_page->personalReportShiftUuid(), shown.isEmpty() ? QString() : m_fixture.uuid(shown));
        QCOMPARE(m_page->visiblePersonalReport(), !shown.isEmpty());
        QCOMPARE(m_page->isClosedPersonalReportShift(), closed);
        QCOMPARE(m_page->personalShiftStatistic().value("created_by").toString(), createdBy);
        if (!shown.isEmpty())
            QCOMPARE(m_page->personalShiftStatistic().value("closed_at").toInt(), 0);
        // The report is applied for the shown shift, the empty one included.
        QTRY_COMPARE_WITH_TIMEOUT(revenue.count(), 1, 20000);
    }

    void closedPersonalShiftAndShiftFlags()
    {
        // p1 is closed; make it the waiter's latest.
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE shift SET created_at = '2026-12-16T20:00:00.000Z' WHERE uuid = '%1'")
                                   .arg(m_fixture.uuid("p1"))));
        // The page looks at the loaded model, not at the table, so the new creation time counts
        // only after a reload.
        settle(m_env->shiftModel.update());
        User user;
        user.id = 1;
        m_env->user.set(user);
        QCOMPARE(m_page->personalReportShiftUuid(), m_fixture.uuid("p1"));
        QVERIFY(m_page->isClosedPersonalReportShift());
        QVERIFY(m_page->personalShiftStatistic().value("closed_at").toInteger() > 0);
        // Puts the creation time of p1 back, since later tests read the same database.
        QVERIFY(m_fixture.exec(QStringLiteral("UPDATE shift SET created_at = '2026-12-16T09:00:00.000Z' WHERE uuid = '%1'")
                                   .arg(m_fixture.uuid("p1"))));

        // The personal shift held by the terminal: open, closed, gone. Each is announced once its row
        // is loaded.
        QSignalSpy openAnnounced(m_page.get(), &ShiftPage::isOpenPersonalShiftChanged);
        // Sets the terminal's shift and runs the event loop until the page has announced it. The
        // spy is cleared first, so each call waits for an announcement of its own; the result is
        // false if none comes within 20 seconds.
        const auto hold = [this, &openAnnounced](const Shift &shift) {
            openAnnounced.clear();
            m_env->personalShift.set(shift);
            return QTest::qWaitFor([&openAnnounced] { return openAnnounced.count() == 1; }, 20000);
        };
        QVERIFY(hold(ShiftLogic(m_fixture.uuid("p2")).shift().result()));
        QVERIFY(m_page->isOpenPersonalShift());
        QVERIFY(hold(ShiftLogic(m_fixture.uuid("p1")).shift().result()));
        QVERIFY(!m_page->isOpenPersonalShift());
        Shift gone;
        // No row has this uuid, yet the page must still announce the change and then read it as no
        // open shift.
        gone.setUuid(QStringLiteral("gone"));
        QVERIFY(hold(gone));
        QVERIFY(!m_page->isOpenPersonalShift());

        m_env->generalShift.set(ShiftLogic(m_fixture.uuid("g1")).shift().result());
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isClosedShift(), 20000);
        QCOMPARE(m_page->shiftStatistic().value("number").toInt(), 1);
    }

    // A shift query that fails (here: the table renamed away) is logged and read as no shift, never
    // thrown out of the handler on the GUI thread.
    void failedShiftQueryReadsAsNoShift_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::newRow("general shift") << false;
        QTest::newRow("personal shift") << true;
    }

    void failedShiftQueryReadsAsNoShift()
    {
        QFETCH(bool, personal);
        // The test body serves both data rows: the variable, the flag and the signal are picked
        // here by the same switch.
        EnvVariable<Shift> &held = personal ? m_env->personalShift : m_env->generalShift;
        const auto flag = [this, personal] { return personal ? m_page->isOpenPersonalShift() : m_page->isClosedShift(); };
        QSignalSpy announced(m_page.get(), personal ? &ShiftPage::isOpenPersonalShiftChanged : &ShiftPage::isClosedShiftChanged);
        // The query answers first: g1 is closed, p2 open.
        Shift shift = ShiftLogic(m_fixture.uuid(personal ? "p2" : "g1")).shift().result();
        held.set(shift);
        // The flag has to be true first; otherwise the false expected after the failure would
        // prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(flag(), 20000);

        RecordedLog log;
        QVERIFY(m_fixture.exec(QStringLiteral("ALTER TABLE shift RENAME TO shift_away")));
        // The comment is changed so that the shift set again differs from the one already held.
        shift.setCreatedComment(QStringLiteral("read again"));
        announced.clear();
        held.set(shift);
        QTRY_COMPARE_WITH_TIMEOUT(announced.count(), 1, 20000);
        // The flag is read while the table is still away, but checked only after the table has its
        // name back, so a failed check does not leave the shared database without it.
        const bool read = flag();
        QVERIFY(m_fixture.exec(QStringLiteral("ALTER TABLE shift_away RENAME TO shift")));
        QVERIFY(!read);
        // Exactly one warning: the failure must be neither swallowed nor logged twice.
        QCOMPARE(log.count(QStringLiteral("[PAGE][SHIFT] op=shift status=error msg="), LogLevel::Warning), 1);
        QVERIFY2(log.contains(QStringLiteral("no such table: shift")), qPrintable(log.lines().join(u'\n')));
    }

    void followsTablesOnlyWhileEnabled()
    {
        m_env->generalShift.set(ShiftLogic(m_fixture.uuid("g2")).shift().result());
        QSignalSpy report(m_page.get(), &ShiftPage::personalReportShiftUuidChanged);
        QSignalSpy expense(m_page.get(), &ShiftPage::expenseChanged);
        // Posts a table change and delivers it at once, so effects that need no load can be
        // checked right after the call.
        const auto announce = [this](const TableSet &tables) {
            AppEnv::postTablesChanged(m_env.get(), tables);
            QCoreApplication::sendPostedEvents();
        };
        m_page->enabled();
        QTRY_COMPARE_WITH_TIMEOUT(m_page->shiftStatistic().value("number").toInt(), 2, 20000);
        QVERIFY(!m_page->isClosedShift());
        // Showing the page may have sent this signal already; only those caused by the changes
        // below should count.
        report.clear();
        announce({QStringLiteral("receipt")});
        QCOMPARE(report.count(), 1);
        announce({QStringLiteral("order")});
        // The count stays at 1, so a change of orders alone does not refresh the personal report.
        QCOMPARE(report.count(), 1);
        announce({QStringLiteral("shift_transaction")});
        // The cash totals come from a load, so this signal has to be waited for, unlike the report
        // signal above.
        QTRY_COMPARE_WITH_TIMEOUT(expense.count(), 1, 20000);
        QCOMPARE(m_page->expense(), 5000);
        QCOMPARE(m_page->replenishment(), 20000);

        // Shown twice without being hidden in between, then hidden: nothing follows any more.
        m_page->enabled();
        // A single disabled() has to undo both enabled() calls, so showing the page twice must not
        // leave a second connection behind.
        m_page->disabled();
        report.clear();
        announce({QStringLiteral("receipt"), QStringLiteral("shift")});
        QCOMPARE(report.count(), 0);
    }

    void selectShiftCallsBackOnceAfterThePaymentReport()
    {
        m_env->generalShift.set(ShiftLogic(m_fixture.uuid("g2")).shift().result());
        QJSEngine engine;
        // The script's value is its last expression, the function. Its counter is a global
        // variable of the engine, which is why it can be read through globalObject().
        QJSValue calls = engine.evaluate(QStringLiteral("var calls = 0; (function() { calls += 1; })"));
        m_page->selectShift(m_fixture.uuid("g1"), calls);
        QTRY_COMPARE_WITH_TIMEOUT(engine.globalObject().property("calls").toInt(), 1, 20000);
        // The environment still holds g2, which is open; the closed flag and number 1 show that
        // the page has moved to g1.
        QVERIFY(m_page->isClosedShift());
        QCOMPARE(m_page->shiftStatistic().value("number").toInt(), 1);
        // Read without waiting: by the time the callback runs, the payment report has to be loaded
        // already.
        QCOMPARE(m_page->statsPaymentViewModel()->rowCount(), 7);
        QCOMPARE(m_page->statsDepartmentViewModel()->rowCount(), 1);
    }

private:
    OrderFixture m_fixture;
    // Declared in the order in which they depend on each other, so that destroying the test object
    // would also take the page down first.
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<LogicService> m_logic;
    std::unique_ptr<UserAccessService> m_access;
    std::unique_ptr<ShiftPage> m_page;
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below
// for its meta-object code to be compiled.
QTEST_MAIN(TestShiftPage)
#include "tst_shiftpage.moc"

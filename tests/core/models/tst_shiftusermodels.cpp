/*
 * Runs the shift and user list models against a database fixture that is rebuilt for each test.
 * Rows go in by plain SQL, update() loads them through a future that waitFor() waits on, and the
 * tests then compare row order, lookups, role values, reset signals and log lines. A lookup made
 * before the first update() finds nothing, so the load has to come first. Other tests purge old
 * rows with removeOldEntity(), drop a table to make a load fail, and read the models from worker
 * threads while they reload.
 */
#include "modeltestsupport.h"

#include "models/shiftmodel.h"
#include "models/usermodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

using namespace TestSupport;

namespace {

// Leaves the id unset and the shift open: the insert test tells its records apart by uuid alone.
Shift shift(const QString& uuid, const QString& type, int number)
{
    Shift record;
    record.setUuid(uuid);
    record.setType(type);
    record.setNumber(number);
    record.setCreatedAt(QDateTime::currentDateTimeUtc());
    return record;
}

// Walks the rows through shiftAt(), so a comparison with the result checks order as well as
// content.
QStringList uuids(const ShiftModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.shiftAt(row).uuid());
    return list;
}

} // namespace

class TestShiftUserModels : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and before every data row, so a table dropped
    // or filled by one case is not seen by the next.
    void init()
    {
        m_db = std::make_unique<PointDbFixture>();
        QVERIFY(m_db->isValid());
    }
    // Also runs after a failed check. The models are locals of the test functions, so they are
    // gone before the database goes.
    void cleanup() { m_db.reset(); }

    void shiftLoadOrderRolesAndLookups()
    {
        // Two general and two personal shifts, one open and one closed of each, with ids in the
        // order of insertion.
        QVERIFY(execAll({"INSERT INTO shift (id, uuid, type, number, user_id, created_by, created_at, closed_at) VALUES "
                 "(1, 'g3', 'general', 3, 0, 1, '2024-05-01T08:00:00.000Z', '2024-05-01T20:00:00.000Z'), "
                 "(2, 'g4', 'general', 4, 0, 1, '2024-05-02T08:00:00.000Z', NULL), "
                 "(3, 'p7', 'personal', 7, 5, 5, '2024-05-01T09:00:00.000Z', '2024-05-01T19:00:00.000Z'), "
                 "(4, 'p8', 'personal', 8, 5, 5, '2024-05-02T09:00:00.000Z', NULL)"}));
        ShiftModel model;
        // Watches the model's signals and turns a breach of the item model contract into a test
        // failure, so it has to exist before the first load.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Before the first load every lookup misses.
        QVERIFY(model.lastGeneralShift().uuid().isEmpty());
        QVERIFY(model.shiftByUuid(QStringLiteral("g4")).uuid().isEmpty());
        QVERIFY(model.shiftAt(0).uuid().isEmpty());

        QVERIFY(waitFor(model.update()));
        // p7 was created on 1 May and g4 on 2 May, yet p7 stands above g4: creation time alone
        // does not decide the row order.
        QCOMPARE(uuids(model), (QStringList{"p8", "p7", "g4", "g3"}));
        // The top row is the personal p8, so the lookup has to filter by type and not just take
        // the first row.
        QCOMPARE(model.lastGeneralShift().uuid(), QStringLiteral("g4"));
        QCOMPARE(model.shiftByUuid(QStringLiteral("p7")).number(), 7);
        // Uuids are compared case-sensitively.
        QVERIFY(model.shiftByUuid(QStringLiteral("P7")).uuid().isEmpty());
        // Four rows make 0 to 3 the valid range. One step outside on either side gives an empty
        // shift.
        QVERIFY(model.shiftAt(-1).uuid().isEmpty());
        QVERIFY(model.shiftAt(4).uuid().isEmpty());

        // 257 to 267 are eleven numbers; with 262 left out, ten names remain.
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.size(), 10);
        QVERIFY(!names.contains(262));
        QCOMPARE(names.value(257), QByteArray("idRole"));
        QCOMPARE(names.value(267), QByteArray("closedAtRole"));

        // The order is p8, p7, g4, g3, so g4 is row 2 and p8, which belongs to user 5, is row 0.
        const QModelIndex open = model.index(2); // g4
        QCOMPARE(model.data(open, 257), QVariant(2));
        QCOMPARE(model.data(open, 258), QVariant(QStringLiteral("g4")));
        QCOMPARE(model.data(open, 260), QVariant(QStringLiteral("general")));
        QCOMPARE(model.data(open, 261), QVariant(4));
        QCOMPARE(model.data(model.index(0), 263), QVariant(5));
        QCOMPARE(model.data(open, 265).metaType(), QMetaType::fromType<QDateTime>());
        QCOMPARE(model.data(open, 265).toDateTime(), QDateTime::fromString("2024-05-02T08:00:00.000Z", Qt::ISODateWithMs));
        // An open shift still answers with a QDateTime, only a null one, so the type a view
        // receives does not depend on whether the shift is closed.
        QCOMPARE(model.data(open, 267).metaType(), QMetaType::fromType<QDateTime>());
        QVERIFY(model.data(open, 267).toDateTime().isNull());
        // The role below the range, the one above it, the gap at 262 and the display role all give
        // an invalid variant.
        for (int role : {int(Qt::DisplayRole), 256, 262, 268})
            QVERIFY2(!model.data(open, role).isValid(), qPrintable(QString::number(role)));
    }

    void shiftInsertOrReplace_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::newRow("on the model's thread") << false;
        QTest::newRow("from a worker") << true;
    }

    void shiftInsertOrReplace()
    {
        QFETCH(bool, fromWorker);
        QVERIFY(execAll({"INSERT INTO shift (id, uuid, type, number, created_at) VALUES "
                 "(1, 'g1', 'general', 1, '2024-05-01T08:00:00.000Z'), (2, 'g2', 'general', 2, '2024-05-02T08:00:00.000Z')"}));
        ShiftModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(waitFor(model.update()));
        // Created after the first load, so the counts below start from zero at this point.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        // A changed copy under a known uuid must replace its row, while a and b are unknown and
        // must be added.
        Shift closed = model.shiftByUuid(QStringLiteral("g2"));
        closed.setClosedAt(QDateTime::currentDateTimeUtc());
        closed.setNumber(9);
        const QList<Shift> given{closed, shift("a", "personal", 1), shift("b", "personal", 2)};
        // The list is captured by value, so the worker has its own copy. The lookup runs on the
        // same thread as the insert and must already find b, whose number is 2.
        auto insert = [&model, given] {
            model.insertOrReplace(given);
            // The rows are in place when the call returns.
            return model.shiftByUuid(QStringLiteral("b")).number();
        };
        if (fromWorker) {
            QFuture<int> done = QtConcurrent::run(insert);
            QVERIFY(waitFor(done));
            QCOMPARE(done.result(), 2);
        } else {
            QCOMPARE(insert(), 2);
        }
        // Three shifts were given, yet views see a single reset for the whole batch.
        QCOMPARE(resets.size(), 1);
        // The changed shift keeps its place, the new ones go on top, the last given first.
        QCOMPARE(uuids(model), (QStringList{"b", "a", "g2", "g1"}));
        // Two new rows on top push g2 from row 0 to row 2.
        QVERIFY(model.shiftAt(2).closed_at().isValid());
        QCOMPARE(model.shiftAt(2).number(), 9);
        // Nothing is written: the next load gives the table's rows again.
        QVERIFY(waitFor(model.update()));
        QCOMPARE(uuids(model), (QStringList{"g2", "g1"}));

        // An empty list still resets the model: one reset from the insert, one from the reload and
        // this one make three, with the rows unchanged.
        model.insertOrReplace({});
        QCOMPARE(resets.size(), 3);
        QCOMPARE(model.rowCount(), 2);
    }

    void shiftFailedLoadIsPassedOn()
    {
        QVERIFY(execAll({"INSERT INTO shift (id, uuid, type, number, created_at) VALUES (1, 'g1', 'general', 1, 1)"}));
        ShiftModel model;
        QVERIFY(waitFor(model.update()));
        // Dropping the table after a good load makes the next query fail while the model still
        // holds a row to lose.
        QVERIFY(execAll({"DROP TABLE shift"}));
        ModelLog log;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QFuture<void> load = model.update();
        // Waiting succeeds for a failed load too. The stored exception comes out of
        // waitForFinished(), which rethrows it.
        QVERIFY(waitFor(load));
        QVERIFY_THROWS_EXCEPTION(AppException, load.waitForFinished());
        // A failed load sends no reset and keeps the rows of the last good one.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(log.count(QStringLiteral("[MODEL][SHIFT] op=load status=error msg=\"")), 1);
        // The expected text names a numbered lambda, so adding or reordering lambdas in
        // ShiftModel::update() can break this check although the behaviour is the same.
        QCOMPARE(log.functionOf(QStringLiteral("[MODEL][SHIFT]")), QStringLiteral("ShiftModel::update::<lambda_2>::operator ()"));
        QCOMPARE(log.levelOf(QStringLiteral("[MODEL][SHIFT]")), 3);
    }

    void shiftPurge_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("kept");
        // g1, g2 closed long ago, g3 the latest general shift (closed); p1 and p2 of user 5, p3 of user 6,
        // all closed; p4 of user 5, open and so user 5's latest; p5 of no user, closed; r1 closed an
        // hour ago.
        const QStringList always{"g3", "p3", "p4"};
        // With 0 days a shift closed an hour ago is already old. r1 goes although it has the
        // highest id and the latest closing time: its number is 0, so g3 with number 3 counts as
        // the latest general shift.
        QTest::newRow("day 0 keeps the latest and the open shifts") << 0 << always;
        QTest::newRow("ten days keeps the recent one too") << 10 << (always + QStringList{"r1"});
        QTest::newRow("a negative day count deletes nothing")
            << -5 << QStringList{"g1", "g2", "g3", "p1", "p2", "p3", "p4", "p5", "r1"};
    }

    void shiftPurge()
    {
        QFETCH(int, days);
        QFETCH(QStringList, kept);
        // Carries its own SQL quotes because it is pasted into the statement. The closing times
        // are stored both as ISO text and as Unix seconds (1577836800 is the same instant as this
        // text), and the purge has to understand both.
        const QString old = QStringLiteral("'2020-01-01T00:00:00.000Z'");
        const QString hourAgo = QString::number(QDateTime::currentSecsSinceEpoch() - 3600);
        QVERIFY(execAll({QStringLiteral("INSERT INTO shift (id, uuid, type, number, user_id, closed_at, created_at) VALUES "
                                "(1, 'g1', 'general', 1, NULL, %1, 1), (2, 'g2', 'general', 2, NULL, 1577836800, 1), "
                                "(3, 'g3', 'general', 3, NULL, %1, 1), (4, 'p1', 'personal', 1, 5, %1, 1), "
                                "(5, 'p2', 'personal', 2, 5, %1, 1), (6, 'p3', 'personal', 1, 6, %1, 1), "
                                "(7, 'p4', 'personal', 3, 5, NULL, 1), (8, 'p5', 'personal', 9, NULL, %1, 1), "
                                "(9, 'r1', 'general', 0, NULL, %2, 1)")
                     .arg(old, hourAgo)}));
        ShiftModel model;
        // No update() comes first: the purge works on the table and not on loaded rows.
        QVERIFY(waitFor(model.removeOldEntity(days)));
        QCOMPARE(column(QStringLiteral("SELECT uuid FROM shift ORDER BY uuid")), kept);
    }

    void userRolesAndLookups()
    {
        // One user for each case: complete and active, inactive, deleted, sharing a PIN with the
        // first, without a PIN (NULL), and with an empty PIN.
        QVERIFY(execAll({"INSERT INTO user_general (id, firstname, lastname, patronymic, pin, role_description, access, "
                 "email, phone_number, is_active, deleted_at) VALUES "
                 "(1, 'Иван', 'Иванов', 'Петрович', '1111', 'Официант', 'aa', 'i@x', '+7', 1, NULL), "
                 "(2, 'Анна', 'Петрова', '', '2222', '', '', '', '', 0, NULL), "
                 "(3, 'Олег', 'Сидоров', '', '3333', '', '', '', '', 1, 1700000000), "
                 "(4, 'Ян', 'Ли', '', '1111', '', '', '', '', 1, NULL), "
                 "(5, 'Без', 'Пина', '', NULL, '', '', '', '', 1, NULL), "
                 "(6, 'Пустой', 'Пин', '', '', '', '', '', '', 1, NULL)"}));
        UserModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!model.userById(1).isValid());
        QVERIFY(!model.userByPin(QStringLiteral("1111")).isValid());

        QVERIFY(waitFor(model.update()));
        QCOMPARE(model.rowCount(), 5); // no PIN, no row

        // Lookup by id also finds deleted and inactive users, unlike the lookup by PIN below. User
        // 5 is missing because a NULL PIN gives no row.
        QCOMPARE(model.userById(3).firstname, QStringLiteral("Олег"));
        QCOMPARE(model.userById(2).firstname, QStringLiteral("Анна"));
        QVERIFY(!model.userById(5).isValid());
        QVERIFY(!model.userById(0).isValid());

        // An id of 0 stands for no match.
        struct PinCase { QString pin; int id; };
        const QList<PinCase> pins{
            {"1111", 1},   // two users share it: the first one in row order
            {"2222", 0},   // inactive
            {"3333", 0},   // deleted
            {" 1111", 0},  // the whole text, exactly
            {"01111", 0},
            {"", 6},       // an empty PIN is a PIN
            {"9999", 0},
        };
        for (const PinCase& pin : pins)
            QVERIFY2(model.userByPin(pin.pin).id == pin.id, qPrintable(pin.pin));

        // Finds Иван by id, since this test does not fix the row order. If he were missing, -1
        // would give an invalid index and the checks below would fail.
        const int row = [&model] {
            for (int i = 0; i < model.rowCount(); ++i)
                if (model.data(model.index(i), 257).toInt() == 1)
                    return i;
            return -1;
        }();
        const QModelIndex ivan = model.index(row);
        QCOMPARE(model.roleNames().size(), 9);
        QCOMPARE(model.roleNames().value(261), QByteArray("pinRole"));
        QCOMPARE(model.data(ivan, 258), QVariant(QStringLiteral("Иван")));
        QCOMPARE(model.data(ivan, 260), QVariant(QStringLiteral("Петрович")));
        QCOMPARE(model.data(ivan, 262), QVariant(QStringLiteral("Официант")));
        QCOMPARE(model.data(ivan, 265), QVariant(QStringLiteral("+7")));
        // The PIN never reaches a view.
        QVERIFY(!model.data(ivan, 261).isValid());
        // The nine roles run from 257 to 265, so 256 and 266 lie just outside.
        for (int role : {int(Qt::DisplayRole), 256, 266})
            QVERIFY(!model.data(ivan, role).isValid());
    }

    void userPurgeAndFailedLoad()
    {
        // User 1 is deleted but created a shift, user 2 is deleted and nothing refers to him, user
        // 3 is not deleted.
        QVERIFY(execAll({"INSERT INTO user_general (id, firstname, pin, deleted_at) VALUES "
                 "(1, 'автор смены', '1', 1700000000), (2, 'никто', '2', 1700000000), (3, 'живой', NULL, NULL)",
                 "INSERT INTO shift (id, uuid, type, number, created_by, created_at) VALUES (1, 's', 'general', 1, 1, 1)"}));
        UserModel model;
        QVERIFY(waitFor(model.update()));
        // The deletion dates lie more than 30 days back, so both runs could take user 1. He stays
        // because the shift still names him as its creator.
        for (int day : {0, 30})
            QVERIFY(waitFor(model.removeOldEntity(day)));
        QCOMPARE(column(QStringLiteral("SELECT id FROM user_general ORDER BY id")), (QStringList{"1", "3"}));

        QVERIFY(execAll({"DROP TABLE user_general"}));
        ModelLog log;
        QFuture<void> load = model.update();
        QVERIFY(waitFor(load));
        load.waitForFinished(); // not passed on
        // Users 1 and 2 from the first load; user 3 has no PIN. Neither the purge nor the failed
        // load changed the rows.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(log.count(QStringLiteral("[MODEL][USER] op=load status=error msg=\"")), 1);
        QVERIFY(waitFor(model.removeOldEntity()));
        QCOMPARE(log.count(QStringLiteral("[MODEL][USER] op=remove status=error msg=\"")), 1);
        QCOMPARE(log.functionOf(QStringLiteral("op=remove")),
                 QStringLiteral("UserModel::removeOldEntity::<lambda_2>::operator ()"));
    }

    void lookupsDuringReloadsFromPoolThreads()
    {
        // Two users whose rows swap in every reload; a lookup sees either, never a torn list.
        QVERIFY(execAll({"INSERT INTO user_general (id, firstname, pin, is_active) VALUES (1, 'а', '1', 1), (2, 'б', '2', 1)",
                 "INSERT INTO shift (id, uuid, type, number, created_at) VALUES (1, 'g1', 'general', 1, 1)"}));
        UserModel users;
        ShiftModel shifts;
        QVERIFY(waitFor(users.update()));
        QVERIFY(waitFor(shifts.update()));
        // Shared by the three readers and the test thread, hence atomic.
        std::atomic<bool> stop = false;
        std::atomic<int> misses = 0;
        // The readers spin on threads of their own: on the global pool they would take every thread
        // of a machine with few cores, and the reloads they race with could never run.
        QThreadPool spinning;
        spinning.setMaxThreadCount(3);
        // A failed QVERIFY returns early while the readers still hold references to the locals
        // above. Declared after them, this guard runs before they are destroyed, stops the loops
        // and waits.
        const auto halt = qScopeGuard([&] {
            stop = true;
            spinning.waitForDone();
        });
        QList<QFuture<void>> readers;
        for (int i = 0; i < 3; ++i)
            readers.append(QtConcurrent::run(&spinning, [&] {
                while (!stop) {
                    // Both users are in the table throughout, so a lookup that fails even once
                    // means it saw a half-built list.
                    if (users.userByPin(QStringLiteral("2")).id != 2 || users.userById(1).firstname != QStringLiteral("а"))
                        ++misses;
                    if (shifts.lastGeneralShift().uuid() != QStringLiteral("g1"))
                        ++misses;
                    // Writing g1 back unchanged makes the readers writers too, competing with the
                    // reloads, while the expected answers stay the same.
                    shifts.insertOrReplace({shifts.shiftByUuid(QStringLiteral("g1"))});
                }
            }));
        for (int round = 0; round < 30; ++round) {
            QVERIFY(waitFor(users.update()));
            QVERIFY(waitFor(shifts.update()));
        }
        // The normal way out. The misses are read after each reader has finished, so the count is
        // final.
        stop = true;
        for (QFuture<void>& reader : readers)
            QVERIFY(waitFor(reader));
        QCOMPARE(misses.load(), 0);
    }

private:
    std::unique_ptr<PointDbFixture> m_db;
};

// The class is declared in a source file, so the moc output has to be included here for its
// Q_OBJECT code to be built.
QTEST_MAIN(TestShiftUserModels)
#include "tst_shiftusermodels.moc"

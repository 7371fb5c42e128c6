#include "heldpool.h"
#include "pointdbfixture.h"

#include "models/usermodel.h"
#include "services/env/appenv.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSslSocket>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

namespace {

void exec(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + QStringLiteral(" in ") + sql));
}

Shift openGeneralShift(const QString& uuid)
{
    Shift shift;
    shift.setUuid(uuid);
    shift.setType(QStringLiteral("general"));
    shift.setCreatedAt(QDateTime::currentDateTimeUtc());
    return shift;
}

// Collects the announcements with the thread each one arrived on.
struct Announcements
{
    explicit Announcements(AppEnv& env)
    {
        QObject::connect(&env, &AppEnv::tablesChanged, &env, [this](const TableSet& tables) {
            sets.append(tables);
            offThread |= QThread::currentThread() != qApp->thread();
        });
        QObject::connect(&env, &AppEnv::updateEnvEntity, &env, [this](const QString& table) {
            entities.append(table);
            offThread |= QThread::currentThread() != qApp->thread();
        });
    }
    QList<TableSet> sets;
    QStringList entities;
    bool offThread = false;
};

} // namespace

class TestAppEnv : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
    }
    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone();
        m_db.reset();
    }

    void freshEnvironment()
    {
        AppEnv env;
        QVERIFY(env.firstSync);
        QVERIFY(env.isOnline.get());
        QVERIFY(env.useHttps.get());
        QVERIFY(!env.ignoreSslError.get() && !env.supportMode.get() && !env.useMockMode.get());
        QCOMPARE(env.currency.get(), QStringLiteral("Р"));
        QCOMPARE(env.lastUpdate.get(), 0);
        QVERIFY(!env.serverClock.get().timer.isValid());
        QCOMPARE(env.channel.get(), QStringLiteral("stable"));
        QCOMPARE(env.guestScreenConfig.get().fields.size(), 13);

        // The TLS library's version is learnt on the first read, by whichever thread reads first.
        const QString tls = QSslSocket::supportsSsl() ? QSslSocket::sslLibraryVersionString()
                                                      : QStringLiteral("ssl not supported");
        QList<QFuture<QString>> reads;
        for (int i = 0; i < 4; ++i)
            reads.append(QtConcurrent::run([&env] { return env.sslVersion.get(); }));
        for (QFuture<QString>& read : reads)
            QCOMPARE(read.result(), tls);
        QCOMPARE(env.sslVersion.get(), tls);
    }

    void variablesAnnounceOnlyChanges()
    {
        AppEnv env;
        QSignalSpy hostSpy(&env.host, &PrivateEnvVariable::changed);
        QSignalSpy userSpy(&env.user, &PrivateEnvVariable::changed);
        QSignalSpy pointSpy(&env.pointConfig, &PrivateEnvVariable::changed);

        User user;
        user.id = 7;
        user.firstname = QStringLiteral("Анна");
        env.user.set(user);
        user.firstname = QStringLiteral("Мария"); // same id and revision: not a new user
        env.user.set(user);
        QCOMPARE(userSpy.count(), 1);
        QCOMPARE(env.user.get().firstname, QStringLiteral("Анна"));

        env.pointConfig.set(PointConfig());
        QCOMPARE(pointSpy.count(), 0);
        PointConfig point;
        point.is_horeca = true;
        env.pointConfig.set(point);
        env.pointConfig.set(point);
        QCOMPARE(pointSpy.count(), 1);

        env.host.set(QStringLiteral("a"));
        env.host.set(QStringLiteral("a")); // unlocked: every write announces
        env.host.lock();
        env.host.set(QStringLiteral("b"));
        QCOMPARE(hostSpy.count(), 2);
        QCOMPARE(env.host.get(), QStringLiteral("a"));
    }

    void serverClockEquality()
    {
        AppEnv env;
        QSignalSpy spy(&env.serverClock, &PrivateEnvVariable::changed);
        env.serverClock.set(ServerClock());
        QCOMPARE(spy.count(), 0);
        ServerClock measured;
        measured.timer.start();
        env.serverClock.set(measured);
        QCOMPARE(spy.count(), 1);
    }

    void resetKeepsLockedDomain()
    {
        AppEnv env;
        env.domain.set(QStringLiteral("cafe"));
        env.domain.lock();
        env.generalShift.set(openGeneralShift(QStringLiteral("g1")));
        QSignalSpy logOut(&env, &AppEnv::logOut);
        env.reset();
        QCOMPARE(logOut.count(), 1);
        QCOMPARE(env.domain.get(), QStringLiteral("cafe"));
        QVERIFY(env.generalShift.get().uuid().isEmpty());

        QSignalSpy domainSpy(&env.domain, &PrivateEnvVariable::changed);
        env.forgetDomain();
        QCOMPARE(domainSpy.count(), 1);
        QVERIFY(env.domain.get().isEmpty());
    }

    void reactionsOfShiftAndCurrency()
    {
        AppEnv env;
        QSignalSpy tables(&env, &AppEnv::tablesChanged);
        env.generalShift.set(Shift());
        QCOMPARE(tables.count(), 0);
        env.generalShift.set(openGeneralShift(QStringLiteral("g1")));
        QCOMPARE(tables.count(), 1);
        QCOMPARE(tables.at(0).at(0).value<TableSet>(), TableSet{QStringLiteral("order")});

        CommonConfig common;
        common.currency_symbol = QStringLiteral("₸");
        env.commonConfig.set(common);
        QCOMPARE(env.currency.get(), QStringLiteral("₸"));
        env.currency.set(QStringLiteral("$"));
        env.commonConfig.set(common); // equal record: no reaction
        QCOMPARE(env.currency.get(), QStringLiteral("$"));
    }

    // Flows set the general shift on a pool thread. Its announcement is still made on the environment's
    // thread: a receiver connected directly (a signal spy, a view's bookkeeping) is never called from the
    // pool while the GUI thread calls it with the flow's own announcement.
    void generalShiftSetElsewhereIsAnnouncedHere()
    {
        AppEnv env;
        QAtomicInt emittedOffThread = 0;
        QList<TableSet> seen;
        connect(&env, &AppEnv::tablesChanged, this, [&](const TableSet& tables) {
            if (QThread::currentThread() != qApp->thread())
                emittedOffThread.ref();
            else
                seen.append(tables);
        }, Qt::DirectConnection);
        QtConcurrent::run([&env] { env.generalShift.set(openGeneralShift(QStringLiteral("g1"))); }).waitForFinished();
        QTRY_COMPARE(seen, QList<TableSet>{TableSet{QStringLiteral("order")}});
        QCOMPARE(emittedOffThread.loadRelaxed(), 0);
    }

    void refreshWaitsForFirstSync_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("model table") << "menu";
        QTest::newRow("entity table") << "order";
        QTest::newRow("configuration") << "config";
    }
    void refreshWaitsForFirstSync()
    {
        QFETCH(QString, table);
        AppEnv env;
        env.generalShift.set(openGeneralShift(QStringLiteral("g1")));
        QSignalSpy tables(&env, &AppEnv::tablesChanged);
        QSignalSpy config(&env, &AppEnv::updateEnv);
        env.updateModel(table);
        QTest::qWait(20);
        QCOMPARE(tables.count() + config.count(), 0);
    }

    void fullRefreshOpensTheGate()
    {
        AppEnv env;
        Announcements seen(env);
        env.updateAllModels();
        QTRY_VERIFY(!env.firstSync);
        QTRY_COMPARE(seen.entities, QStringList{QStringLiteral("shift")});
        QVERIFY(seen.sets.isEmpty()); // no general shift in an empty database
        QVERIFY(!seen.offThread);
    }

    void failedStepDoesNotStopTheChain()
    {
        exec(QStringLiteral("DROP TABLE promo_image"));
        exec(QStringLiteral("INSERT INTO warehouse_writeoff_reason (id, uuid, name) VALUES (1, 'w1', 'Порча')"));
        AppEnv env;
        env.updateAllModels();
        QTRY_VERIFY(!env.firstSync);
        QCOMPARE(env.warehouseWriteoffReasonModel.rowCount(), 1);
    }

    void tableRefreshAnnounces_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("withShift");
        QTest::addColumn<QList<TableSet>>("expectedSets");
        QTest::addColumn<QStringList>("expectedEntities");

        QTest::newRow("menu") << "menu" << false << QList<TableSet>{{"menu"}} << QStringList();
        QTest::newRow("shift then entity") << "shift" << false << QList<TableSet>{{"shift"}} << QStringList{"shift"};
        QTest::newRow("table without shift") << "table" << false << QList<TableSet>() << QStringList();
        QTest::newRow("table with shift") << "table" << true << QList<TableSet>{{"table"}} << QStringList();
        QTest::newRow("order without shift") << "order" << false << QList<TableSet>() << QStringList();
        QTest::newRow("order with shift") << "order" << true << QList<TableSet>{{"order"}} << QStringList{"order"};
        QTest::newRow("announced as is") << "receipt_item" << false << QList<TableSet>{{"receipt_item"}} << QStringList();
        QTest::newRow("case matters") << "Menu" << false << QList<TableSet>() << QStringList();
        QTest::newRow("model without refresh") << "kkt_task" << false << QList<TableSet>() << QStringList();
        QTest::newRow("promo images") << "promo_image" << false << QList<TableSet>{{"promo_image"}} << QStringList();
    }
    void tableRefreshAnnounces()
    {
        QFETCH(QString, table);
        QFETCH(bool, withShift);
        QFETCH(QList<TableSet>, expectedSets);
        QFETCH(QStringList, expectedEntities);

        AppEnv env;
        env.updateAllModels();
        QTRY_VERIFY(!env.firstSync);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (withShift)
            env.generalShift.set(openGeneralShift(QStringLiteral("g1")));

        Announcements seen(env);
        env.updateModel(table);
        QTest::qWait(50);
        QThreadPool::globalInstance()->waitForDone();
        QTRY_COMPARE(seen.sets, expectedSets);
        QCOMPARE(seen.entities, expectedEntities);
        QVERIFY(!seen.offThread);
    }

    void userRefreshFollowsTheRow()
    {
        exec(QStringLiteral("INSERT INTO user_general (id, firstname, pin, access, updated_at) VALUES (5, 'Ира', '1234', 'aaa', 1)"));
        AppEnv env;
        env.updateAllModels();
        QTRY_VERIFY(!env.firstSync);
        env.user.set(env.userModel.userById(5));
        QCOMPARE(env.user.get().firstname, QStringLiteral("Ира"));

        exec(QStringLiteral("UPDATE user_general SET firstname = 'Ирина', updated_at = 2 WHERE id = 5"));
        QSignalSpy tables(&env, &AppEnv::tablesChanged);
        env.updateModel(QStringLiteral("user_general"));
        QTRY_COMPARE(tables.count(), 1);
        QCOMPARE(env.user.get().firstname, QStringLiteral("Ирина"));

        exec(QStringLiteral("UPDATE user_general SET pin = NULL WHERE id = 5"));
        env.updateModel(QStringLiteral("user_general"));
        QTRY_COMPARE(tables.count(), 2);
        QVERIFY(!env.user.get().isValid());
    }

    void postedAnnouncementArrivesLater()
    {
        AppEnv env;
        Announcements seen(env);
        const TableSet written{QStringLiteral("order"), QStringLiteral("receipt_item")};
        QtConcurrent::run([&env, written] { AppEnv::postTablesChanged(&env, written); }).waitForFinished();
        QVERIFY(seen.sets.isEmpty());
        QTRY_COMPARE(seen.sets, QList<TableSet>{written});
        QVERIFY(!seen.offThread);
    }

    // Flows change the environment and reload models from pool threads while the
    // GUI thread reads them; nothing may crash and every announcement must reach
    // its receivers on the GUI thread.
    void concurrentChangesAndReloads()
    {
        for (int i = 1; i <= 20; ++i)
            exec(QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position, "
                                "created_at, updated_at) VALUES (%1, 'm%1', 'Блюдо %1', 100, 0, 1, 0, %1, 1, 1)")
                     .arg(i));
        AppEnv env;
        QAbstractItemModelTester menuTester(&env.menuModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester userTester(&env.userModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        env.updateAllModels();
        QTRY_VERIFY(!env.firstSync);

        Announcements seen(env);
        QAtomicInt currencyChangesOffGui = 0;
        connect(&env.currency, &PrivateEnvVariable::changed, this, [&] {
            if (QThread::currentThread() != qApp->thread())
                currencyChangesOffGui.ref();
        });

        constexpr int rounds = 100;
        QFuture<void> writers = QtConcurrent::run([&env] {
            for (int i = 0; i < rounds; ++i) {
                CommonConfig common;
                common.currency_symbol = QString::number(i);
                env.commonConfig.set(common);
                Order order;
                order.setUuid(QStringLiteral("o%1").arg(i));
                env.order.set(order);
                env.menuModel.update(QString()).waitForFinished();
                AppEnv::postTablesChanged(&env, TableSet{QStringLiteral("order")});
            }
        });
        int reads = 0;
        for (int turn = 0; !writers.isFinished(); ++turn) {
            if (turn % 20 == 0)
                env.updateModel(QStringLiteral("menu"));
            reads += env.menuModel.rowCount() + int(env.menuModel.rows().size());
            reads += env.currency.get().size() + env.order.get().uuid().size();
            QCoreApplication::processEvents();
        }
        writers.waitForFinished();
        QThreadPool::globalInstance()->waitForDone();
        QTRY_COMPARE(env.menuModel.rowCount(), 20);
        QCoreApplication::processEvents();
        QVERIFY(reads > 0);
        QVERIFY(seen.sets.size() >= rounds);
        QVERIFY(!seen.offThread);
        QCOMPARE(currencyChangesOffGui.loadRelaxed(), 0);
        QCOMPARE(env.currency.get(), QString::number(rounds - 1));
    }

    // Signing out or quitting destroys the models while a load may still be reading rows on the pool:
    // the late rows go nowhere and the load's future is cancelled; nothing reaches the freed model.
    void loadOutlivingItsModelIsDropped()
    {
        TestSupport::HeldPool held;

        auto* model = new UserModel;
        const QFuture<void> load = model->update();
        delete model;
        held.release();
        QCoreApplication::processEvents();
        QTRY_VERIFY(load.isCanceled());
    }

private:
    std::unique_ptr<TestSupport::PointDbFixture> m_db;
};

QTEST_MAIN(TestAppEnv)
#include "tst_appenv.moc"

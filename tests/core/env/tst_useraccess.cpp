#include "pointdbfixture.h"

#include "services/env/appenv.h"
#include "services/useraccess/useraccessservice.h"
#include "shared/exceptions/textexception.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>

namespace {

enum class Answer { Granted, Denied, Unknown, Waiting, Refused, Cancelled };

// How a check's future ended.
Answer answerOf(QFuture<void> future)
{
    if (!future.isFinished())
        return Answer::Waiting;
    // A failed future also reads as cancelled, so its exception is asked first.
    try {
        future.waitForFinished();
        return future.isCanceled() ? Answer::Cancelled : Answer::Granted;
    } catch (const TextException& error) {
        return error.message().isEmpty() && error.description().isEmpty() ? Answer::Unknown : Answer::Refused;
    } catch (const AppException&) {
        return Answer::Denied;
    }
}

User userWithRights(int id, const QString& access)
{
    User user;
    user.id = id;
    user.access = access;
    user.updated_at = QDateTime::fromSecsSinceEpoch(id);
    return user;
}

} // namespace

Q_DECLARE_METATYPE(Answer)

class TestUserAccess : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_env = std::make_unique<AppEnv>();
        m_service = std::make_unique<UserAccessService>(m_env.get());
    }
    void cleanup()
    {
        m_service.reset();
        m_env.reset();
        m_db.reset();
    }

    void rightsStrings_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("accessTo");
        QTest::addColumn<Answer>("can");

        const QString all = QString(28, QLatin1Char('a'));
        QString nineI = all;
        nineI[9] = QLatin1Char('i');
        QString nineD = all;
        nineD[9] = QLatin1Char('d');
        QString nineX = all;
        nineX[9] = QLatin1Char('x');

        QTest::newRow("granted") << all << "edit_order" << true << Answer::Granted;
        QTest::newRow("denied") << nineD << "edit_order" << false << Answer::Denied;
        QTest::newRow("confirmation, nobody to confirm") << nineI << "edit_order" << true << Answer::Refused;
        QTest::newRow("damaged character") << nineX << "edit_order" << false << Answer::Denied;
        QTest::newRow("beyond a short string") << "aaaaaaaaa" << "edit_order" << true << Answer::Granted;
        QTest::newRow("empty rights") << "" << "edit_order" << false << Answer::Unknown;
        QTest::newRow("view key is no action") << all << "view_stats_shifts" << false << Answer::Unknown;
        QTest::newRow("unknown key") << all << "fly" << false << Answer::Unknown;
    }
    void rightsStrings()
    {
        QFETCH(QString, access);
        QFETCH(QString, action);
        m_env->user.set(userWithRights(1, access));
        QTEST(m_service->accessTo(action), "accessTo");
        QTEST(answerOf(m_service->can(action)), "can");
    }

    void views_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("visible");
        QString allI(28, QLatin1Char('a'));
        allI[14] = QLatin1Char('i');
        QTest::newRow("allowed") << QString(28, QLatin1Char('a')) << true;
        QTest::newRow("confirmation is not enough") << allI << false;
        QTest::newRow("beyond the end") << "aaaaaaaaa" << false;
        QTest::newRow("empty") << "" << false;
    }
    void views()
    {
        QFETCH(QString, access);
        m_env->user.set(userWithRights(1, access));
        QTEST(m_service->viewTo(QStringLiteral("view_transaction")), "visible");
        QTEST(m_service->viewTo(14), "visible");
    }

    void deniedOutweighsConfirmation()
    {
        QString access(28, QLatin1Char('a'));
        access[9] = QLatin1Char('i');
        access[10] = QLatin1Char('d');
        m_env->user.set(userWithRights(1, access));
        connect(m_service.get(), &UserAccessService::requestAccess, this, [] {});
        QSignalSpy requests(m_service.get(), &UserAccessService::requestAccess);
        QCOMPARE(answerOf(m_service->can(QStringList{"edit_order", "remove_order"})), Answer::Denied);
        QCOMPARE(requests.count(), 0);
        QCOMPARE(answerOf(m_service->can(QStringList{})), Answer::Granted);
    }

    void confirmationByPin()
    {
        QString access(28, QLatin1Char('a'));
        access[9] = QLatin1Char('i');
        m_env->user.set(userWithRights(1, access));
        loadUsers();

        connect(m_service.get(), &UserAccessService::requestAccess, this, [] {});
        QSignalSpy requests(m_service.get(), &UserAccessService::requestAccess);
        QFuture<void> check = m_service->can(QStringLiteral("edit_order"));
        QCOMPARE(answerOf(check), Answer::Waiting);
        QCOMPARE(requests.count(), 1);

        QVERIFY(!m_service->pinCodeAccess(QStringLiteral("0000"))); // nobody
        QVERIFY(!m_service->pinCodeAccess(QStringLiteral("2222"))); // holds "i" too
        QVERIFY(!m_service->pinCodeAccess(QStringLiteral("4444"))); // empty rights
        QCOMPARE(answerOf(check), Answer::Waiting);
        QVERIFY(m_service->pinCodeAccess(QStringLiteral("3333")));
        QCOMPARE(answerOf(check), Answer::Granted);
    }

    void guessingPinsEndsTheConfirmation()
    {
        QString access(28, QLatin1Char('a'));
        access[9] = QLatin1Char('i');
        m_env->user.set(userWithRights(1, access));
        loadUsers();
        connect(m_service.get(), &UserAccessService::requestAccess, this, [] {});
        QFuture<void> check = m_service->can(QStringLiteral("edit_order"));
        for (int i = 0; i < UserAccessService::kMaxPinAttempts; ++i)
            QVERIFY(!m_service->pinCodeAccess(QStringLiteral("9%1").arg(i)));
        QCOMPARE(answerOf(check), Answer::Refused);
        QVERIFY(!m_service->pinCodeAccess(QStringLiteral("3333")));
    }

    void unansweredConfirmationEndsInTime()
    {
        QString access(28, QLatin1Char('a'));
        access[9] = QLatin1Char('i');
        m_env->user.set(userWithRights(1, access));
        m_service->setConfirmationTimeout(std::chrono::milliseconds(10));
        connect(m_service.get(), &UserAccessService::requestAccess, this, [] {});

        // An order-editing action waits on a pool thread; it must come back.
        QFuture<Answer> waiting = QtConcurrent::run([this] {
            QFuture<void> check = m_service->can(QStringLiteral("edit_order"));
            try {
                check.waitForFinished();
            } catch (const AppException&) {
            }
            return answerOf(check);
        });
        QTRY_VERIFY(waiting.isFinished());
        QCOMPARE(waiting.result(), Answer::Refused);
    }

    void replacedOrRejectedRequests()
    {
        QString access(28, QLatin1Char('a'));
        access[9] = QLatin1Char('i');
        m_env->user.set(userWithRights(1, access));
        connect(m_service.get(), &UserAccessService::requestAccess, this, [] {});

        QFuture<void> first = m_service->can(QStringLiteral("edit_order"));
        QCOMPARE(answerOf(m_service->can(QStringList{"fly", "swim"})), Answer::Unknown);
        QCOMPARE(answerOf(first), Answer::Waiting); // an unknown key leaves the waiting request

        QFuture<void> second = m_service->can(QStringLiteral("edit_order"));
        QCOMPARE(answerOf(first), Answer::Cancelled);
        m_service->reject();
        QCOMPARE(answerOf(second), Answer::Cancelled);
        QVERIFY(!m_service->pinCodeAccess(QStringLiteral("3333")));
    }

    void qmlCallback_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("calls");
        QString nineI(28, QLatin1Char('a'));
        nineI[9] = QLatin1Char('i');
        QTest::newRow("granted") << QString(28, QLatin1Char('a')) << "edit_order" << "false";
        QTest::newRow("denied: not called") << QString(28, QLatin1Char('d')) << "edit_order" << "";
        QTest::newRow("unknown key") << QString(28, QLatin1Char('a')) << "fly" << "true";
        QTest::newRow("empty rights") << "" << "edit_order" << "Доступ не определен";
        QTest::newRow("confirmation, nobody to confirm") << nineI << "edit_order" << "Нужно подтверждение";
    }
    void qmlCallback()
    {
        QFETCH(QString, access);
        QFETCH(QString, action);
        m_env->user.set(userWithRights(1, access));
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("calls"), engine.newArray());
        const QJSValue cb = engine.evaluate(QStringLiteral("(function(answer) { calls.push(String(answer)); })"));
        m_service->can(action, cb);
        QTEST(engine.evaluate(QStringLiteral("calls.join('|')")).toString(), "calls");
    }

private:
    void loadUsers()
    {
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
        QString holdsI(28, QLatin1Char('a'));
        holdsI[9] = QLatin1Char('i');
        QSqlQuery query(QSqlDatabase::database());
        QVERIFY(query.exec(QStringLiteral("INSERT INTO user_general (id, firstname, lastname, pin, access, updated_at, is_active) "
                                          "VALUES (2, 'Ира', 'Петрова', '2222', '%1', 1, 1), "
                                          "(3, 'Олег', 'Сидоров', '3333', '%2', 1, 1), (4, 'Ян', 'Ли', '4444', '', 1, 1)")
                               .arg(holdsI, QString(28, QLatin1Char('a')))));
        m_env->userModel.update(QString());
        QTRY_COMPARE(m_env->userModel.rowCount(), 3);
    }

    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<UserAccessService> m_service;
};

QTEST_GUILESS_MAIN(TestUserAccess)
#include "tst_useraccess.moc"

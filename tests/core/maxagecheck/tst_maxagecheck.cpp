#include "fakecloudserver.h"
#include "pointdbfixture.h"
#include "recordedlog.h"
#include "testnetworkclock.h"

#include "logic/maxlogslogic.h"
#include "models/entity/order.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/maxagecheck/maxagecheckservice.h"
#include "services/vlapi/httprunners.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using Answer = FakeCloudServer::Answer;
using Request = FakeCloudServer::Request;

namespace {

const QString kUrl = QStringLiteral("https://maxid.") + FakeCloudServer::cloudHost() + "/v1/verify?stale=1#frag";

QJsonObject entity(bool active, const QJsonValue &token)
{
    return QJsonObject{{"is_active", active}, {"token", token}};
}

QByteArray adultAnswer(const QString &sign, const QString &requestId)
{
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"verification_details",
                                                           QJsonObject{{"raw_data", QJsonObject{{"sign", sign}}}}}}},
                                     {"metadata", QJsonObject{{"request_id", requestId}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestMaxAgeCheck : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
        m_log = std::make_unique<RecordedLog>();
        m_clock = std::make_unique<TestNetworkClock>();
        m_server = std::make_unique<FakeCloudServer>();
        QVERIFY(m_server->start());
        sharedNetworkAccessManager()->clearConnectionCache();

        QSqlQuery query(m_db->database());
        QVERIFY(query.exec("INSERT INTO legal_entity (id, uuid, name) VALUES (1, 'le-a', 'ООО Альфа'),"
                           " (2, 'le-b', 'ООО Бета')"));
        m_env = std::make_unique<AppEnv>();
        QVERIFY(TestSupport::waitForFuture(m_env->legalEntityModel.update()));
        Order order;
        order.setUuid("order-1");
        m_env->order.set(order);
        User user;
        user.id = 7;
        m_env->user.set(user);
        m_service = std::make_unique<MaxAgeCheckService>(m_env.get());
        m_pushes = std::make_unique<QSignalSpy>(m_service.get(), &IService::push);
        m_service->run();
    }

    void cleanup()
    {
        m_pushes.reset();
        m_service.reset();
        m_env.reset();
        m_server.reset();
        m_clock.reset();
        m_log.reset();
        m_db.reset();
        sharedNetworkAccessManager()->clearConnectionCache();
    }

    void noTokenNoRequest_data()
    {
        QTest::addColumn<QJsonObject>("entities");
        QTest::newRow("no configuration") << QJsonObject();
        QTest::newRow("only inactive") << QJsonObject{{"le-a", entity(false, "tok-a")}, {"le-b", QJsonObject{{"is_active", "true"}}}};
    }

    void noTokenNoRequest()
    {
        QFETCH(QJsonObject, entities);
        configure(entities);
        const QFuture<MaxLog> future = m_service->check("session");
        QVERIFY(future.isFinished());
        QVERIFY(future.result().uuid().isEmpty());
        QCOMPARE(pushes(), (QList<QPair<int, QString>>{{1, "Не задан ни один токен интеграции с MAX ID"}}));
        QCOMPARE(m_pushes->first().at(2).toBool(), true);
        QCOMPARE(m_server->requestCount(), 0);
        QCOMPARE(rowCount("max_logs"), 0);
    }

    void aFailingEntityThenAConfirmingOne()
    {
        configure({{"le-a", entity(true, "tok-a")}, {"le-b", entity(true, "tok-b")}});
        m_server->setHandler([](const Request &request) {
            if (request.header("Authorization") == "tok-a")
                return Answer::json(401, R"({"error":{"details":"bad token"},"metadata":{"request_id":"req-a"}})");
            return Answer::json(200, adultAnswer("SIGNED", "req-b"));
        });

        const MaxLog log = finished(m_service->check("session-42"));
        QVERIFY(log.is_adult());
        QVERIFY(log.response_is_ok());
        QCOMPARE(log.sign(), QStringLiteral("SIGNED"));
        QCOMPARE(log.request_id(), QStringLiteral("req-b"));
        QCOMPARE(log.order_uuid(), QStringLiteral("order-1"));
        QCOMPARE(log.session_id(), QStringLiteral("session-42"));

        // The entity tried first decides whether a failure was met on the way.
        const QList<QPair<int, QString>> messages = pushes();
        QCOMPARE(messages.size(), m_server->requestCount() - 1);
        for (const auto &message : messages)
            QCOMPARE(message, (QPair<int, QString>{3, "Не удалась проверить MAX ID у юр.лица: ООО Альфа. Ошибка: bad token"}));

        // One request's shape: the configured address, its query replaced.
        const Request request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(request.tls);
        QCOMPARE(request.host, QStringLiteral("maxid.") + FakeCloudServer::cloudHost());
        QCOMPARE(request.path, QStringLiteral("/v1/verify"));
        QCOMPARE(request.query, (QList<QPair<QString, QString>>{{"session_id", "session-42"}, {"verification_details", "true"}}));
        QCOMPARE(request.header("Authorization"), QByteArray("tok-b"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));

        // Stored, journalled and found among the order's confirmed checks.
        QSqlQuery row(m_db->database());
        QVERIFY(row.exec("SELECT uuid, is_adult, response_is_ok, sign, request_id FROM max_logs"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), log.uuid());
        QCOMPARE(row.value(1).toInt(), 1);
        QCOMPARE(row.value(3).toString(), QStringLiteral("SIGNED"));
        QVERIFY(!row.next());
        QTRY_COMPARE(rowCount("sync WHERE name = 'max_logs'"), 1);
        QSqlQuery journal(m_db->database());
        QVERIFY(journal.exec("SELECT entity_uuid, updated_by, body FROM sync WHERE name = 'max_logs'"));
        QVERIFY(journal.next());
        QCOMPARE(journal.value(0).toString(), log.uuid());
        QCOMPARE(journal.value(1).toInt(), 7);
        const QJsonObject body = QJsonDocument::fromJson(journal.value(2).toByteArray()).object();
        QCOMPARE(body.value("is_adult").toBool(), true);
        QCOMPARE(body.value("order_uuid").toString(), QStringLiteral("order-1"));

        QFuture<QList<MaxLog>> confirmed = MaxLogsLogic().orderMaxLogs("order-1");
        QVERIFY(TestSupport::waitForFuture(confirmed));
        QCOMPARE(confirmed.result().size(), 1);
        QCOMPARE(confirmed.result().first().uuid(), log.uuid());

        // The success record names the request, never the buyer's data.
        QCOMPARE(m_log->count("[MAXCHECKAGESERVICE][CHECKAGETASK] op=check status=success msg=\"req-b\"", LogLevel::Debug), 1);
        QCOMPARE(m_log->count("SIGNED"), 0);
    }

    void everyEntityFailing()
    {
        configure({{"le-a", entity(true, "tok-a")}, {"le-b", entity(true, QJsonValue(5))}});
        m_server->setHandler([](const Request &request) {
            if (request.header("Authorization") == "tok-a")
                return Answer::json(500, R"({"error":{"details":"down"}})");
            // The second entity's token is no text: it goes out empty.
            return Answer::json(403, R"({"metadata":{"request_id":"req-b"}})");
        });
        const MaxLog log = finished(m_service->check("s"));
        QVERIFY(!log.is_adult());
        QVERIFY(!log.response_is_ok());
        QCOMPARE(m_server->requestCount(), 2);
        QList<QPair<int, QString>> messages = pushes();
        std::sort(messages.begin(), messages.end());
        QCOMPARE(messages, (QList<QPair<int, QString>>{{3, "Не удалась проверить MAX ID у юр.лица: ООО Альфа. Ошибка: down"},
                                                      {3, "Не удалась проверить MAX ID у юр.лица: ООО Бета. Ошибка: "}}));
        // The row is the last one tried.
        QSqlQuery row(m_db->database());
        QVERIFY(row.exec("SELECT uuid, is_adult, response_is_ok, response_body FROM max_logs"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), log.uuid());
        QCOMPARE(row.value(1).toInt(), 0);
        QCOMPARE(row.value(2).toInt(), 0);
        QCOMPARE(row.value(3).toString(), log.response_body());
        QVERIFY(!row.next());
        QFuture<QList<MaxLog>> confirmed = MaxLogsLogic().orderMaxLogs("order-1");
        QVERIFY(TestSupport::waitForFuture(confirmed));
        QVERIFY(confirmed.result().isEmpty());
    }

    void aSuccessWithoutDetailsConfirmsNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no data") << QByteArray(R"({"metadata":{"request_id":"r1"}})");
        QTest::newRow("empty sign") << adultAnswer("", "r1");
        QTest::newRow("not JSON") << QByteArray("<html>ok</html>");
    }

    void aSuccessWithoutDetailsConfirmsNothing()
    {
        QFETCH(QByteArray, body);
        configure({{"le-a", entity(true, "tok-a")}, {"le-b", entity(true, "tok-b")}});
        m_server->setHandler([body](const Request &) { return Answer::json(200, body); });
        const MaxLog log = finished(m_service->check("s"));
        QVERIFY(!log.is_adult());
        QVERIFY(log.response_is_ok());
        // Both entities were tried; one row stored, of the last.
        QCOMPARE(m_server->requestCount(), 2);
        QCOMPARE(rowCount("max_logs"), 1);
        QCOMPARE(rowCount("max_logs WHERE is_adult = 1"), 0);
    }

    void aTimeOutEndsTheCheck()
    {
        configure({{"le-a", entity(true, "tok-a")}, {"le-b", entity(true, "tok-b")}});
        // The first entity's request runs out of time once the back end has it, however long the
        // machine takes to bring it there.
        m_clock->holdTimeouts();
        m_server->setHandler([](const Request &) {
            Answer answer;
            answer.delivery = Answer::Delivery::Never;
            return answer;
        });
        const QFuture<MaxLog> pending = m_service->check("s");
        QVERIFY(QTest::qWaitFor([this] { return m_server->requestCount() > 0; }, 30000));
        QCOMPARE(m_clock->runOutTimeouts(), 1);
        const MaxLog log = finished(pending);
        QVERIFY(log.uuid().isEmpty());
        QCOMPARE(m_clock->requestedTimeouts(), QList<int>{30000});
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(rowCount("max_logs"), 0);
        QCOMPARE(m_log->count("[MAXAGECHECKSERVICE] op=check status=error msg=", LogLevel::Warning), 1);
        QVERIFY(pushes().isEmpty());
    }

    void nonAsciiScans()
    {
        configure({{"le-a", entity(true, "tok-a")}});
        m_server->setHandler([](const Request &) { return Answer::json(200, adultAnswer("S", "r")); });
        const QString scanned = QStringLiteral("сессия 7&x=1#й");
        const MaxLog log = finished(m_service->check(scanned.toUtf8()));
        QCOMPARE(m_server->lastRequest().queryValue("session_id"), scanned);
        QCOMPARE(m_server->lastRequest().query.size(), 2);
        QSqlQuery row(m_db->database());
        QVERIFY(row.exec("SELECT session_id FROM max_logs"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), scanned);
        QCOMPARE(log.session_id(), scanned);
    }

    void rebuildsOnRealChangesOnly()
    {
        QSignalSpy changed(&m_env->maxConfig, &PrivateEnvVariable::changed);
        configure({{"le-a", entity(true, "tok-a")}});
        QCOMPARE(changed.count(), 1);
        configure({{"le-a", entity(true, "tok-a")}});
        QCOMPARE(changed.count(), 1);

        m_server->setHandler([](const Request &) { return Answer::json(200, adultAnswer("S", "r")); });
        finished(m_service->check("s"));
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("tok-a"));
        // A new token takes effect at the next check, without a restart.
        configure({{"le-a", entity(true, "tok-new")}});
        QCOMPARE(changed.count(), 2);
        finished(m_service->check("s"));
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("tok-new"));
        configure({});
        QVERIFY(m_service->check("s").isFinished());
    }

private:
    void configure(const QJsonObject &entities)
    {
        MaxConfig config;
        config.url = kUrl;
        config.legal_entities = entities;
        m_env->maxConfig.set(config);
    }

    MaxLog finished(const QFuture<MaxLog> &future)
    {
        [&] { QVERIFY(TestSupport::waitForFuture(future)); }();
        return future.result();
    }

    QList<QPair<int, QString>> pushes() const
    {
        QList<QPair<int, QString>> list;
        for (const QList<QVariant> &arguments : *m_pushes)
            list.append({arguments.at(0).toInt(), arguments.at(1).toString()});
        return list;
    }

    int rowCount(const QString &from) const
    {
        QSqlQuery query(m_db->database());
        if (!query.exec("SELECT COUNT(*) FROM " + from) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<RecordedLog> m_log;
    std::unique_ptr<TestNetworkClock> m_clock;
    std::unique_ptr<FakeCloudServer> m_server;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<MaxAgeCheckService> m_service;
    std::unique_ptr<QSignalSpy> m_pushes;
};

QTEST_MAIN(TestMaxAgeCheck)
#include "tst_maxagecheck.moc"

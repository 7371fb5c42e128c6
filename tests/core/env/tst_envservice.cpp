#include "pointdbfixture.h"

#include "services/env/appenv.h"
#include "services/env/envservice.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtTest>

namespace {

void exec(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(QSqlDatabase::database());
    QVERIFY(query.prepare(sql));
    for (const QVariant& value : values)
        query.addBindValue(value);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

void storeConfig(const QString& key, const QString& value)
{
    exec(QStringLiteral("INSERT INTO config (key, value, updated_at) VALUES (?, ?, 0)"), {key, value});
}

} // namespace

class TestEnvService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_db = std::make_unique<TestSupport::PointDbFixture>();
        QVERIFY(m_db->isValid());
        m_env = std::make_unique<AppEnv>();
        m_service = std::make_unique<ENVService>(m_env.get());
        m_service->setArguments({QStringLiteral("terminal"), QStringLiteral("--uuid"), QStringLiteral("t-1")});
        m_service->setFailureReporter([this](const QString& title, const QString& text) {
            m_reports.append(title + QLatin1Char('|') + text);
        });
        m_reports.clear();
    }
    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone();
        m_service.reset();
        m_env.reset();
        m_db.reset();
    }

    void emptyTableStillAppliesCommandLine()
    {
        QSignalSpy pointSpy(&m_env->pointConfig, &PrivateEnvVariable::changed);
        m_service->run();
        QCOMPARE(pointSpy.count(), 0);
        QCOMPARE(m_env->terminalUuid.get(), QStringLiteral("t-1"));
        QVERIFY(m_reports.isEmpty());
    }

    void rowsFillTheirVariables()
    {
        storeConfig(QStringLiteral("domain"), QStringLiteral("cafe"));
        storeConfig(QStringLiteral("currency"), QStringLiteral("€"));
        storeConfig(QStringLiteral("markirovka-cdns"), QStringLiteral("[1,2]"));
        storeConfig(QStringLiteral("waiter-config"), QStringLiteral("{\"user_id\":3}"));
        storeConfig(QStringLiteral("point"), QStringLiteral("{\"id\":12,\"is_horeca\":true}"));
        storeConfig(QStringLiteral("terminal"), QStringLiteral("{\"is_master\":false}"));
        storeConfig(QStringLiteral("common"), QStringLiteral("{\"currency_symbol\":\"₽\"}"));
        storeConfig(QStringLiteral("log-config"), QStringLiteral("{\"push_lvl\":0}"));
        storeConfig(QStringLiteral("sync-config"), QStringLiteral("{\"rows_to_sent\":5}"));
        storeConfig(QStringLiteral("mqtt-config"), QStringLiteral("{\"enabled\":true,\"host\":\"broker\"}"));
        storeConfig(QStringLiteral("max-age-verification-config"), QStringLiteral("{\"url\":\"u\"}"));
        storeConfig(QStringLiteral("delivery-config"), QStringLiteral("[{\"source\":\"s\",\"is_active\":true}]"));
        storeConfig(QStringLiteral("point-terminal-config"), QStringLiteral("[{\"terminal_user_id\":9}]"));
        storeConfig(QStringLiteral("guest-screen-config"), QStringLiteral("{\"fields\":[{\"name\":\"email\"}]}"));
        storeConfig(QStringLiteral("local-sync-hub"), QStringLiteral("{\"uuid\":\"h\"}"));
        m_service->run();

        QCOMPARE(m_env->domain.get(), QStringLiteral("cafe"));
        QCOMPARE(m_env->markirovkaCdns.get(), QStringLiteral("[1,2]"));
        QCOMPARE(m_env->waiterConfig.get().user_id, 3);
        QCOMPARE(m_env->pointConfig.get().id, 12);
        QVERIFY(!m_env->terminalConfig.get().is_master);
        QCOMPARE(m_env->logConfig.get().pushLevel, 0);
        QCOMPARE(m_env->syncConfig.get().rows_to_sent, 5);
        QCOMPARE(m_env->mqttConfig.get().host, QStringLiteral("broker"));
        QCOMPARE(m_env->maxConfig.get().url, QStringLiteral("u"));
        QVERIFY(m_env->deliveryConfig.get().anyActive);
        QCOMPARE(m_env->pointTerminalConfig.get().entries.value(0).terminal_user_id, 9);
        QCOMPARE(m_env->guestScreenConfig.get().fields.size(), 1);
        // "common" comes after "currency" and its symbol drives the currency.
        QCOMPARE(m_env->currency.get(), QStringLiteral("₽"));
    }

    void malformedValuesGiveDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("point not json") << "point" << "oops";
        QTest::newRow("point as array") << "point" << "[1]";
        QTest::newRow("delivery as object") << "delivery-config" << "{\"source\":\"s\"}";
    }
    void malformedValuesGiveDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        PointConfig custom;
        custom.id = 44;
        m_env->pointConfig.set(custom);
        DeliveryConfig delivery;
        delivery.anyActive = true;
        m_env->deliveryConfig.set(delivery);
        storeConfig(key, value);
        m_service->run();
        if (key == QLatin1String("point")) {
            QCOMPARE(m_env->pointConfig.get().toJson(), PointConfig(QJsonObject()).toJson());
        } else {
            QVERIFY(m_env->deliveryConfig.get().sources.isEmpty());
            QVERIFY(!m_env->deliveryConfig.get().anyActive);
        }
    }

    void lastUpdateConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("iso with ms") << "2024-05-01T10:20:30.999Z" << qint64(1714558830);
        QTest::newRow("number with fraction") << "1714558830.9" << qint64(1714558830);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("not a number") << "abc" << qint64(0);
    }
    void lastUpdateConversion()
    {
        QFETCH(QString, text);
        m_env->lastUpdate.set(5);
        storeConfig(QStringLiteral("last_update"), text);
        m_service->run();
        QTEST(m_env->lastUpdate.get(), "seconds");
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("https");
        QTest::addColumn<bool>("ignoreSsl");
        QTest::addColumn<bool>("mqttEnabled");
        QTest::addColumn<int>("mqttPort");
        QTest::addColumn<QString>("uuid");

        QTest::newRow("nothing") << QStringList{} << "" << true << false << false << 1883 << "machine";
        QTest::newRow("flags") << QStringList{"--use-http", "--ignore-ssl-error"} << "" << false << true << false << 1883
                               << "machine";
        QTest::newRow("host short and long, later wins") << QStringList{"-h", "a", "--host", "b"} << "b" << true
                                                         << false << false << 1883 << "machine";
        QTest::newRow("host without value") << QStringList{"--host"} << "" << true << false << false << 1883 << "machine";
        QTest::newRow("mqtt takes four") << QStringList{"--mqtt", "broker", "8883", "u", "p", "--uuid", "x"} << ""
                                         << true << false << true << 8883 << "x";
        QTest::newRow("mqtt bad port") << QStringList{"--mqtt", "broker", "port", "u", "p"} << "" << true << false
                                       << true << 0 << "machine";
        QTest::newRow("mqtt short, rest read as options") << QStringList{"--mqtt", "b", "1", "--use-http"} << "" << false
                                                          << false << false << 1883 << "machine";
        QTest::newRow("value starting with dash") << QStringList{"--host", "--use-http"} << "--use-http" << true << false
                                                  << false << 1883 << "machine";
        QTest::newRow("empty uuid") << QStringList{"--uuid", ""} << "" << true << false << false << 1883 << "machine";
        QTest::newRow("unknown skipped") << QStringList{"--verbose", "--uuid", "y"} << "" << true << false << false
                                         << 1883 << "y";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        m_service->setArguments(QStringList{QStringLiteral("terminal")} + args);
        m_service->run();
        QTEST(m_env->host.get(), "host");
        QTEST(m_env->useHttps.get(), "https");
        QTEST(m_env->ignoreSslError.get(), "ignoreSsl");
        QTEST(m_env->mqttConfig.get().enabled, "mqttEnabled");
        QTEST(m_env->mqttConfig.get().port, "mqttPort");
        QFETCH(QString, uuid);
        if (uuid == QLatin1String("machine"))
            QVERIFY(!m_env->terminalUuid.get().isEmpty());
        else
            QCOMPARE(m_env->terminalUuid.get(), uuid);
    }

    void commandLineOnlyOnce()
    {
        m_service->setArguments({QStringLiteral("t"), QStringLiteral("--mqtt"), QStringLiteral("h"), QStringLiteral("1"),
                                 QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("--host"), QStringLiteral("H")});
        m_service->run();
        QCOMPARE(m_env->mqttConfig.get().host, QStringLiteral("h"));
        storeConfig(QStringLiteral("mqtt-config"), QStringLiteral("{\"host\":\"stored\"}"));
        m_service->run();
        QCOMPARE(m_env->mqttConfig.get().host, QStringLiteral("stored"));
        QCOMPARE(m_env->host.get(), QStringLiteral("H"));
    }

    void failureIsReportedAndRetriedLater()
    {
        exec(QStringLiteral("ALTER TABLE config RENAME TO config_away"));
        m_service->run();
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first(),
                 QStringLiteral("Ошибка|Неудалось обратиться к базе данных. Возможно нужно запустить программу от имени "
                                "Администратора"));
        QVERIFY(m_env->terminalUuid.get().isEmpty());
        exec(QStringLiteral("ALTER TABLE config_away RENAME TO config"));
        m_service->run();
        QCOMPARE(m_env->terminalUuid.get(), QStringLiteral("t-1"));
    }

    void secretMenuSettings()
    {
        m_service->applySecretMenuSettings(QJsonObject{{"useHttps", "yes"}, {"lvlPushLog", 3}, {"useMockMode", true}});
        QVERIFY(!m_env->useHttps.get());
        QCOMPARE(m_env->logConfig.get().pushLevel, 3);
        QVERIFY(m_env->useMockMode.get());
        m_service->applySecretMenuSettings(QJsonObject());
        QCOMPARE(m_env->logConfig.get().pushLevel, 3);
        m_env->lastUpdate.set(10);
        m_service->resetLastUpdate();
        QCOMPARE(m_env->lastUpdate.get(), 0);
    }

    void entityReloads()
    {
        exec(QStringLiteral("INSERT INTO shift (uuid, type, number, created_at, updated_at) VALUES "
                            "('g1', 'general', 1, '2024-01-01T08:00:00.000Z', '2024-01-01T08:00:00.000Z')"));
        m_service->updateEnvEntities(QStringLiteral("shift"));
        QTRY_COMPARE(m_env->generalShift.get().uuid(), QStringLiteral("g1"));

        exec(QStringLiteral("INSERT INTO `order` (uuid, number, shift_uuid, updated_at) VALUES ('o1', '7', 'g1', 1)"));
        Order selected;
        selected.setUuid(QStringLiteral("o1"));
        m_env->order.set(selected);
        m_service->updateEnvEntities(QStringLiteral("order"));
        QTRY_COMPARE(m_env->order.get().number(), QStringLiteral("7"));

        // Changed by another step while the query ran: the loaded row is dropped.
        exec(QStringLiteral("UPDATE `order` SET number = '8' WHERE uuid = 'o1'"));
        m_service->updateEnvEntities(QStringLiteral("order"));
        Order other;
        other.setUuid(QStringLiteral("o2"));
        m_env->order.set(other);
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20);
        QCOMPARE(m_env->order.get().uuid(), QStringLiteral("o2"));

        // A row that is gone leaves the selection as it is.
        m_env->order.set(selected);
        exec(QStringLiteral("DELETE FROM `order`"));
        m_service->updateEnvEntities(QStringLiteral("order"));
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20);
        QCOMPARE(m_env->order.get().uuid(), QStringLiteral("o1"));
    }

private:
    std::unique_ptr<TestSupport::PointDbFixture> m_db;
    std::unique_ptr<AppEnv> m_env;
    std::unique_ptr<ENVService> m_service;
    QStringList m_reports;
};

QTEST_GUILESS_MAIN(TestEnvService)
#include "tst_envservice.moc"

// The waiter and MQTT configuration records: lenient reading of what the hub, the back end
// or a hand-edited row stores, the stored JSON form, and the masked form for logs.
#include "services/env/config/lenientjson.h"
#include "services/env/config/mqttconfig.h"
#include "services/env/config/waiterconfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestConfigRecords : public QObject
{
    Q_OBJECT

private slots:
    void lenientBoolValues_data();
    void lenientBoolValues();
    void lenientIntValues_data();
    void lenientIntValues();
    void waiterConfigFromJson_data();
    void waiterConfigFromJson();
    void mqttConfigFromJson_data();
    void mqttConfigFromJson();
    void roundTrip();
    void logFormHidesSecrets();
};

void TestConfigRecords::lenientBoolValues_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");

    QTest::newRow("string true") << QJsonValue("true") << false << true;
    QTest::newRow("string 1") << QJsonValue("1") << false << true;
    QTest::newRow("string True is another case") << QJsonValue("True") << true << false;
    QTest::newRow("string yes") << QJsonValue("yes") << true << false;
    QTest::newRow("empty string") << QJsonValue("") << true << false;
    QTest::newRow("number 2") << QJsonValue(2) << false << true;
    QTest::newRow("number -1") << QJsonValue(-1) << false << true;
    QTest::newRow("number 0") << QJsonValue(0) << true << false;
    QTest::newRow("number 0.5 has a fraction") << QJsonValue(0.5) << true << false;
    QTest::newRow("number 1.5 has a fraction") << QJsonValue(1.5) << true << false;
    QTest::newRow("boolean true") << QJsonValue(true) << false << true;
    QTest::newRow("boolean false") << QJsonValue(false) << true << false;
    QTest::newRow("null gives fallback") << QJsonValue(QJsonValue::Null) << true << true;
    QTest::newRow("missing gives fallback") << QJsonValue(QJsonValue::Undefined) << true << true;
    QTest::newRow("array gives fallback") << QJsonValue(QJsonArray{1}) << false << false;
    QTest::newRow("object gives fallback") << QJsonValue(QJsonObject{}) << true << true;
}

void TestConfigRecords::lenientBoolValues()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);
    QCOMPARE(lenientBool(value, fallback), expected);
}

void TestConfigRecords::lenientIntValues_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("expected");

    // The fallback in every row is 1883.
    QTest::newRow("decimal string") << QJsonValue("8883") << 8883;
    QTest::newRow("negative decimal string") << QJsonValue("-5") << -5;
    QTest::newRow("string that is no number") << QJsonValue("mqtt") << 1883;
    QTest::newRow("string with a fraction") << QJsonValue("1.5") << 1883;
    QTest::newRow("empty string") << QJsonValue("") << 1883;
    QTest::newRow("whole number") << QJsonValue(8883) << 8883;
    QTest::newRow("zero") << QJsonValue(0) << 0;
    QTest::newRow("number with a fraction") << QJsonValue(8883.5) << 1883;
    QTest::newRow("number beyond int") << QJsonValue(1e12) << 1883;
    QTest::newRow("boolean") << QJsonValue(true) << 1883;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 1883;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 1883;
    QTest::newRow("array") << QJsonValue(QJsonArray{1}) << 1883;
}

void TestConfigRecords::lenientIntValues()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, expected);
    QCOMPARE(lenientInt(value, 1883), expected);
}

void TestConfigRecords::waiterConfigFromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("userId");
    QTest::addColumn<QJsonObject>("hub");

    const QJsonObject hub{{"uuid", "h1"}, {"ws_port", 3000}};
    QTest::newRow("number 7") << QByteArray(R"({"user_id":7,"hub":{"uuid":"h1","ws_port":3000}})") << 7 << hub;
    QTest::newRow("string of digits is not converted") << QByteArray(R"({"user_id":"7"})") << 0 << QJsonObject();
    QTest::newRow("number with a fraction") << QByteArray(R"({"user_id":7.5})") << 0 << QJsonObject();
    QTest::newRow("hub that is an array") << QByteArray(R"({"user_id":3,"hub":[1,2]})") << 3 << QJsonObject();
    QTest::newRow("empty object") << QByteArray("{}") << 0 << QJsonObject();
}

void TestConfigRecords::waiterConfigFromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(int, userId);
    QFETCH(QJsonObject, hub);

    const WaiterConfig config(QJsonDocument::fromJson(json).object());
    QCOMPARE(config.user_id, userId);
    QCOMPARE(config.hub, hub);
    QCOMPARE(config.key(), QStringLiteral("waiter-config"));
    QCOMPARE(config.toJson().keys(), (QStringList{"hub", "user_id"}));
}

void TestConfigRecords::mqttConfigFromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QJsonObject>("expected");

    const QJsonObject defaults{{"enabled", false}, {"host", ""}, {"port", 1883}, {"login", ""},
                               {"password", ""}, {"ssl", false}, {"offline_check_timeout", 30000}};
    auto with = [&](std::initializer_list<std::pair<const char *, QJsonValue>> changes) {
        QJsonObject json = defaults;
        for (const auto &[key, value] : changes)
            json.insert(QString::fromLatin1(key), value);
        return json;
    };

    QTest::newRow("empty object is the default") << QByteArray("{}") << defaults;
    QTest::newRow("all as stored by the hub")
        << QByteArray(R"({"enabled":true,"host":"broker.lan","port":8883,"login":"pt","password":"s3",)"
                      R"("ssl":true,"offline_check_timeout":5000})")
        << with({{"enabled", true}, {"host", "broker.lan"}, {"port", 8883}, {"login", "pt"},
                 {"password", "s3"}, {"ssl", true}, {"offline_check_timeout", 5000}});
    QTest::newRow("flags and numbers as strings")
        << QByteArray(R"({"enabled":"1","ssl":"true","port":"8883","offline_check_timeout":"1000"})")
        << with({{"enabled", true}, {"ssl", true}, {"port", 8883}, {"offline_check_timeout", 1000}});
    QTest::newRow("flags in another case or with a fraction")
        << QByteArray(R"({"enabled":"TRUE","ssl":0.5})") << defaults;
    QTest::newRow("port that is no number, timeout with a fraction")
        << QByteArray(R"({"port":"x","offline_check_timeout":100.5})") << defaults;
    QTest::newRow("port zero stays zero") << QByteArray(R"({"port":0})") << with({{"port", 0}});
    QTest::newRow("texts of another kind are empty")
        << QByteArray(R"({"host":42,"login":null,"password":["p"]})") << defaults;
}

void TestConfigRecords::mqttConfigFromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QJsonObject, expected);

    const MqttConfig config(QJsonDocument::fromJson(json).object());
    QCOMPARE(config.toJson(), expected);
    QCOMPARE(config.key(), QStringLiteral("mqtt-config"));
}

void TestConfigRecords::roundTrip()
{
    const WaiterConfig waiter(parse(R"({"user_id":12,"hub":{"uuid":"h1","lan":[{"ip":"10.0.0.2","prefix":24}]}})"));
    const WaiterConfig waiterCopy(waiter.toJson());
    QCOMPARE(waiterCopy.user_id, 12);
    QCOMPARE(waiterCopy.hub, waiter.hub);

    const MqttConfig mqtt(parse(R"({"enabled":"1","host":"b","port":"1884","password":"p'q"})"));
    QCOMPARE(MqttConfig(mqtt.toJson()).toJson(), mqtt.toJson());
}

void TestConfigRecords::logFormHidesSecrets()
{
    const WaiterConfig waiter(parse(R"({"user_id":12,"hub":{"uuid":"h1","ws_token":"tok-123","ws_port":3000}})"));
    const QByteArray waiterLog = QJsonDocument(waiter.toLogJson()).toJson(QJsonDocument::Compact);
    QVERIFY(!waiterLog.contains("tok-123"));
    QCOMPARE(waiter.toLogJson().value("hub").toObject().value("ws_token").toString(), QStringLiteral("***"));
    QCOMPARE(waiter.toLogJson().value("hub").toObject().value("uuid").toString(), QStringLiteral("h1"));
    QCOMPARE(waiter.hub.value("ws_token").toString(), QStringLiteral("tok-123"));

    MqttConfig mqtt;
    mqtt.host = QStringLiteral("broker");
    mqtt.password = QStringLiteral("secret-pw");
    const QByteArray mqttLog = QJsonDocument(mqtt.toLogJson()).toJson(QJsonDocument::Compact);
    QVERIFY(!mqttLog.contains("secret-pw"));
    QCOMPARE(mqtt.toLogJson().value("host").toString(), QStringLiteral("broker"));
    QCOMPARE(mqtt.toJson().value("password").toString(), QStringLiteral("secret-pw"));

    // An unset secret shows as unset, so a log still tells the two apart.
    QCOMPARE(MqttConfig().toLogJson().value("password").toString(), QString());
}

QTEST_GUILESS_MAIN(TestConfigRecords)
#include "tst_configrecords.moc"

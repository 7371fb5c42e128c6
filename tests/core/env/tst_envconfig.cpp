#include "services/env/config/commonconfig.h"
#include "services/env/config/deliveryconfig.h"
#include "services/env/config/guestscreenconfig.h"
#include "services/env/config/logconfig.h"
#include "services/env/config/maxconfig.h"
#include "services/env/config/pointconfig.h"
#include "services/env/config/pointterminalconfig.h"
#include "services/env/config/syncconfig.h"
#include "services/env/config/termianlconfig.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QtTest>

namespace {
// JSON written with single quotes, which read more easily inside C++ strings.
QJsonDocument jsonDoc(QByteArray json)
{
    return QJsonDocument::fromJson(json.replace('\'', '"'));
}
QJsonObject object(const char* json)
{
    return jsonDoc(json).object();
}
} // namespace

class TestEnvConfig : public QObject
{
    Q_OBJECT
private slots:
    void pointDefaultsDifferFromParseDefaults()
    {
        const PointConfig parsed{QJsonObject()};
        const PointConfig plain;
        QCOMPARE(parsed.id, -1);
        QCOMPARE(parsed.check_markcode_mode, QStringLiteral("basic"));
        QCOMPARE(parsed.type_numbering_orders, QStringLiteral("shift_without_deleted"));
        QVERIFY(parsed.return_advance_on_payment);
        QVERIFY(parsed.is_group_receipt_item);
        QCOMPARE(parsed.markcode_online_timeout, 1500);
        QCOMPARE(parsed.service_fee_receipt_mode, QStringLiteral("separate_item"));
        QCOMPARE(parsed.service_fee_receipt_title, QStringLiteral("Сервисный сбор"));
        QCOMPARE(parsed.service_fee_vat, QStringLiteral("no"));
        QCOMPARE(parsed.payment_schema, QStringLiteral("standard"));
        QVERIFY(plain.check_markcode_mode.isEmpty());
        QVERIFY(plain.type_numbering_orders.isEmpty());
        QVERIFY(parsed.toJson() != plain.toJson());
    }

    void pointFieldTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("feePercent");
        QTest::addColumn<bool>("horeca");
        QTest::addColumn<QString>("mode");

        QTest::newRow("whole values") << QByteArray("{'id':5,'service_fee_percent':10,'is_horeca':true,'check_markcode_mode':'strict'}")
                                      << 5 << 1000 << true << "strict";
        QTest::newRow("fee rounds half up") << QByteArray("{'service_fee_percent':12.345}") << -1 << 1235 << false << "basic";
        QTest::newRow("fee rounds half away from zero") << QByteArray("{'service_fee_percent':-0.125}") << -1 << -13 << false << "basic";
        QTest::newRow("fee as text") << QByteArray("{'service_fee_percent':'10'}") << -1 << 0 << false << "basic";
        QTest::newRow("id with a fraction") << QByteArray("{'id':5.5}") << -1 << 0 << false << "basic";
        QTest::newRow("id beyond 32 bits") << QByteArray("{'id':4294967296}") << -1 << 0 << false << "basic";
        QTest::newRow("id as text") << QByteArray("{'id':'5'}") << -1 << 0 << false << "basic";
        QTest::newRow("bool as number") << QByteArray("{'is_horeca':1}") << -1 << 0 << false << "basic";
        QTest::newRow("string as number") << QByteArray("{'check_markcode_mode':1}") << -1 << 0 << false << "basic";
    }
    void pointFieldTypes()
    {
        QFETCH(QByteArray, json);
        const PointConfig config{jsonDoc(json).object()};
        QTEST(config.id, "id");
        QTEST(config.service_fee_percent, "feePercent");
        QTEST(config.is_horeca, "horeca");
        QTEST(config.check_markcode_mode, "mode");
    }

    void commonFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("countries");

        QTest::newRow("digits as text") << QByteArray("{'currency_digits':'2'}") << 2 << 0;
        QTest::newRow("digits as number") << QByteArray("{'currency_digits':2}") << 0 << 0;
        QTest::newRow("digits not a number") << QByteArray("{'currency_digits':'2x'}") << 0 << 0;
        QTest::newRow("countries as text of an array")
            << QJsonDocument(QJsonObject{{"available_phone_countries", "[{\"code\":\"+7\"},{\"code\":\"+375\"}]"}}).toJson() << 0 << 2;
        QTest::newRow("countries as an array") << QByteArray("{'available_phone_countries':[{'code':'+7'}]}") << 0 << 0;
        QTest::newRow("countries as text of an object") << QByteArray("{'available_phone_countries':'{}'}") << 0 << 0;
        QTest::newRow("countries not json") << QByteArray("{'available_phone_countries':'[oops'}") << 0 << 0;
    }
    void commonFields()
    {
        QFETCH(QByteArray, json);
        const CommonConfig config{jsonDoc(json).object()};
        QTEST(config.currency_digits, "digits");
        QTEST(int(config.available_phone_countries.size()), "countries");
    }

    void commonClosingDateIsLocalMidnight()
    {
        const CommonConfig config{object("{'date_closing_financial_transactions':'2024-01-31'}")};
        QCOMPARE(config.date_closing_financial_transactions,
                 QDate(2024, 1, 31).startOfDay(Qt::LocalTime).toSecsSinceEpoch());
        QCOMPARE(CommonConfig{object("{'date_closing_financial_transactions':'31.01.2024'}")}
                     .date_closing_financial_transactions,
                 0);
        QCOMPARE(CommonConfig().support_phone, CommonConfig{QJsonObject()}.support_phone);
    }

    void phoneCountryCodes_data()
    {
        QTest::addColumn<QString>("countries");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("plus sign required") << "[{'code':'+7'},{'code':'+375'},{'code':'7'}]"
                                            << QStringList{"+7", "+375"};
        QTest::newRow("empty list") << "[]" << QStringList{"+7"};
        QTest::newRow("duplicates once") << "[{'code':'+375'},{'code':'+375'}]" << QStringList{"+375"};
        QTest::newRow("five digits too long") << "[{'code':'+12345'}]" << QStringList{"+7"};
    }
    void phoneCountryCodes()
    {
        QFETCH(QString, countries);
        const CommonConfig config{QJsonObject{{"available_phone_countries", QString(countries).replace('\'', '"')}}};
        QTEST(config.phoneCountryCodes(), "codes");
    }

    void terminalRetentionTakesNoPart()
    {
        const TermianlConfig parsed{object("{'retentionDays':9,'name':'Бар'}")};
        QCOMPARE(parsed.retentionDays, 2);
        QVERIFY(parsed.is_master);
        QVERIFY(parsed.is_winter_design);
        TermianlConfig other = parsed;
        other.retentionDays = 30;
        QCOMPARE(other.toJson(), parsed.toJson());
        other.is_given = true;
        QVERIFY(other.toJson() != parsed.toJson());
    }

    void guestScreenFields()
    {
        QCOMPARE(GuestScreenConfig().fields.size(), 13);
        QCOMPARE(GuestScreenConfig{QJsonObject()}.fields.size(), 0);
        const GuestScreenConfig config{
            object("{'fields':[{'name':'email','is_required':true},7,{'name':'comment','is_visible':false}]}")};
        QCOMPARE(config.fields.size(), 3);
        QCOMPARE(config.fields[0].name, QStringLiteral("email"));
        QVERIFY(config.fields[0].is_visible && config.fields[0].is_required);
        QVERIFY(config.fields[1].name.isEmpty() && config.fields[1].is_visible);
        QVERIFY(!config.fields[2].is_visible);
    }

    void deliveryLaterSourceReplaces()
    {
        const DeliveryConfig config{jsonDoc(
            "[{'source':'yandex','is_active':true,'title':'A'},{'source':'yandex','is_active':false,'title':'B'}]")
                                        .array()};
        QCOMPARE(config.sources.size(), 1);
        QCOMPARE(config.sources.value("yandex").title, QStringLiteral("B"));
        QVERIFY(config.anyActive);
        QVERIFY(!DeliveryConfig{QJsonArray()}.anyActive);
    }

    void pointTerminalEntries()
    {
        const PointTerminalConfig config{
            jsonDoc("[{'type':'waiter','name':'W'},{'terminal_user_id':4}]").array()};
        QCOMPARE(config.entries.size(), 2);
        QCOMPARE(config.entries[0].terminal_user_id, -1);
        QCOMPARE(config.entries[1].terminal_user_id, 4);
        PointTerminalConfig swapped;
        swapped.entries = {config.entries[1], config.entries[0]};
        QVERIFY(swapped.toJson() != config.toJson());
    }

    void maxSyncAndLog()
    {
        const MaxConfig max{object("{'url':'https://age.example','legal_entities':{'a':1}}")};
        QCOMPARE(max.url, QStringLiteral("https://age.example"));
        QCOMPARE(max.legal_entities.value("a").toInt(), 1);
        QVERIFY(MaxConfig{object("{'legal_entities':[1]}")}.legal_entities.isEmpty());

        const SyncConfig sync{object("{'enabled':false,'http_sync_ms':'5000'}")};
        QVERIFY(!sync.enabled);
        QCOMPARE(sync.http_sync_ms, 30000);
        QCOMPARE(sync.rows_to_sent, 100);

        const LogConfig log{object("{'push_lvl':1,'is_trace_kkt':true,'is_trace_scale':true}")};
        QCOMPARE(log.pushLevel, 1);
        QVERIFY(log.hasTrace());
        QCOMPARE(log.traceRules(), QStringLiteral("vl.trace.kkt.debug=true\nvl.trace.scale.debug=true"));
        QVERIFY(LogConfig().traceRules().isEmpty());
    }

    void keysAndRoundTrips()
    {
        QCOMPARE(PointConfig().key(), QStringLiteral("point"));
        QCOMPARE(CommonConfig().key(), QStringLiteral("common"));
        QCOMPARE(TermianlConfig().key(), QStringLiteral("terminal"));
        QCOMPARE(GuestScreenConfig().key(), QStringLiteral("guest-screen-config"));
        QCOMPARE(DeliveryConfig().key(), QStringLiteral("delivery-config"));
        QCOMPARE(PointTerminalConfig().key(), QStringLiteral("point-terminal-config"));
        QCOMPARE(MaxConfig().key(), QStringLiteral("max-age-verification-config"));
        QCOMPARE(SyncConfig().key(), QStringLiteral("sync-config"));
        QCOMPARE(LogConfig().key(), QStringLiteral("log-config"));

        PointConfig a{QJsonObject()};
        PointConfig b = a;
        QCOMPARE(a.toJson(), b.toJson());
        b.is_deferred_task = true;
        QVERIFY(a.toJson() != b.toJson());
    }
};

QTEST_GUILESS_MAIN(TestEnvConfig)
#include "tst_envconfig.moc"

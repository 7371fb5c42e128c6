#include "emptymathcorecontext.h"
#include "flowbench.h"
#include "flowtestlog.h"

#include "logic/logicservice.h"
#include "models/entity/keg.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

// Runs with the terminal in UTC+3 (TZ set by the test's CMake entry): a keg expires at the end of
// the local day.
namespace {

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

QString iso(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

qint64 epoch(const char *text)
{
    return utc(text).toSecsSinceEpoch();
}

QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestKegFlows : public QObject
{
    Q_OBJECT

private:
    QStringList run(const QString &key, const QJsonObject &args) { return m_bench->run(key, args); }
    QString value(const QString &sql) { return m_bench->value(sql).toString(); }
    void exec(const QString &sql) { QVERIFY2(m_bench->exec(sql), qPrintable(sql)); }
    void insert(const char *table, const QVariantMap &values)
    {
        QVERIFY(m_bench->fixture().insert(QString::fromLatin1(table), values));
    }
    Keg keg(const QString &uuid) { return m_bench->logic()->kegLogic(uuid).keg().result(); }

    // The keg tables and the journal as a text, to show that a refused run left them alone.
    QString state()
    {
        return value(QStringLiteral("SELECT (SELECT group_concat(uuid || IFNULL(tap_id, '-') || used_quantity || "
                                    "IFNULL(deleted_at, '-') || IFNULL(updated_at, '-')) FROM keg) || '/' || "
                                    "(SELECT COUNT(*) FROM keg_action) || '/' || (SELECT COUNT(*) FROM sync)"));
    }

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::FlowBench>(&m_mathContext);
        QVERIFY(m_bench->isValid());
        insert("nomenclature", {{"id", 102}, {"uuid", "n102"}, {"sale_specification", "keg_alcohol"}});
        insert("nomenclature", {{"id", 103}, {"uuid", "n103"}, {"sale_specification", "keg_non_alcohol"}});
        insert("menu", {{"id", 20}, {"uuid", "m20"}, {"name", "Пиво"}, {"nomenclature_id", 102}, {"price", 0},
                        {"is_active", 1}});
        insert("menu", {{"id", 21}, {"uuid", "m21"}, {"name", "Квас"}, {"nomenclature_id", 103}, {"price", 0},
                        {"is_active", 1}});
        insert("menu", {{"id", 22}, {"uuid", "m22"}, {"name", "Без товара"}, {"nomenclature_id", 999}, {"price", 0},
                        {"is_active", 1}});
        insert("tap", {{"id", 1}, {"name", "Кран 1"}});
        insert("tap", {{"id", 2}, {"name", "Кран 2"}});
        insert("tap", {{"id", 3}, {"name", "Кран 3"}});
        exec(QStringLiteral("UPDATE keg SET tap_id = 2 WHERE uuid = 'k1'"));
        exec(QStringLiteral("UPDATE keg SET expired_at = '2023-11-28T22:30:00.000Z' WHERE uuid = 'k2'"));
        m_announced = std::make_unique<QSignalSpy>(m_bench->env(), &AppEnv::tablesChanged);
        m_log = std::make_unique<TestSupport::FlowTestLog>();
    }

    void cleanup()
    {
        m_log.reset();
        m_announced.reset();
        m_bench.reset();
    }

    void setOpenedAtDates_data()
    {
        QTest::addColumn<QDateTime>("openedAt");
        QTest::addColumn<QDateTime>("expiredAt");
        QTest::addColumn<int>("rottedDays");
        QTest::addColumn<QString>("dates");
        const QDateTime moment = utc("2023-11-28T22:30:00.000Z");
        QTest::newRow("opened, expiry at the end of the local day, spoils two weeks on")
            << moment << moment << 14
            << "2023-11-28T22:30:00.000Z 2023-11-29T20:59:59.999Z 2023-12-12T22:30:00.000Z";
        QTest::newRow("not opened: no opening, no spoilage, expiry kept")
            << QDateTime() << moment << 14 << "null 2023-11-29T20:59:59.999Z null";
        QTest::newRow("no days: no spoilage") << moment << QDateTime() << 0 << "2023-11-28T22:30:00.000Z null null";
        QTest::newRow("negative days: no spoilage") << moment << moment << -3
                                                    << "2023-11-28T22:30:00.000Z 2023-11-29T20:59:59.999Z null";
    }
    void setOpenedAtDates()
    {
        QFETCH(QDateTime, openedAt);
        QFETCH(QDateTime, expiredAt);
        QFETCH(int, rottedDays);
        Keg keg;
        keg.setOpenedAt(openedAt, expiredAt, rottedDays);
        QTEST(QStringList({iso(keg.opened_at()), iso(keg.expired_at()), iso(keg.rotted_at())}).join(' '), "dates");
        QCOMPARE(keysOf(keg.toChangedJson()),
                 sorted({"opened_at", "expired_at", "rotted_at", "uuid", "created_at", "updated_at"}));
    }

    // Ids that other systems give are written as they are, 0 included; volumes keep their fractions
    // in the INTEGER columns.
    void kegStoredForms()
    {
        Keg keg;
        keg.setUuid(QStringLiteral("k9"));
        keg.setQuantity(30);
        keg.setUsedQuantity(12.5);
        const QJsonObject json = keg.toJson();
        QVERIFY(json.value("id").isNull());
        QCOMPARE(json.value("menu_id").toInt(-1), 0);
        QCOMPARE(json.value("nomenclature_id").toInt(-1), 0);
        QCOMPARE(json.value("created_by").toInt(-1), 0);
        QVERIFY(json.value("tap_id").isNull());
        EntityRepo::insert(keg).waitForFinished();
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(id, 'NULL') || '|' || menu_id || '|' || created_by || '|' || "
                                      "IFNULL(tap_id, 'NULL') FROM keg WHERE uuid = 'k9'")),
                 QStringLiteral("NULL|0|0|NULL"));
        const Keg read = this->keg(QStringLiteral("k9"));
        QCOMPARE(read.quantity(), 30.0);
        QCOMPARE(read.used_quantity(), 12.5);
        QVERIFY(read.tap_id().isEmpty());
    }

    void createKegOnTap()
    {
        QCOMPARE(run(QStringLiteral("create_keg_flow"),
                     {{"menu_id", 21}, {"quantity", 30.5}, {"tap_id", "3"}, {"expired_at", double(epoch("2023-11-28T22:30:00.000Z"))},
                      {"produced_at", double(epoch("2023-11-01T00:00:00.000Z"))}, {"rotted_days", 2},
                      {"markcode", "0104"}, {"rr_status", "ok"}}),
                 QStringList());
        const QString uuid = value(QStringLiteral("SELECT uuid FROM keg WHERE tap_id = 3"));
        const Keg created = keg(uuid);
        QCOMPARE(created.menu_id(), 21);
        QCOMPARE(created.nomenclature_id(), 103);
        QCOMPARE(created.quantity(), 30.5);
        QCOMPARE(created.used_quantity(), 0.0);
        QCOMPARE(created.created_by(), 1);
        QCOMPARE(iso(created.produced_at()), QStringLiteral("2023-11-01T00:00:00.000Z"));
        QCOMPARE(iso(created.expired_at()), QStringLiteral("2023-11-29T20:59:59.999Z"));
        QCOMPARE(created.rotted_at(), created.opened_at().addDays(2));
        QCOMPARE(value(QStringLiteral("SELECT type || '|' || tap_id || '|' || quantity || '|' || created_by || '|' || "
                                      "created_at FROM keg_action WHERE keg_uuid = '%1'")
                           .arg(uuid)),
                 QStringLiteral("attach|3|0|1|%1").arg(iso(created.opened_at())));

        QCOMPARE(m_bench->journalTables(), (QStringList{"keg", "keg_action"}));
        const QJsonObject body = m_bench->journalBody(uuid);
        QCOMPARE(keysOf(body), sorted({"menu_id", "nomenclature_id", "markcode", "rr_status", "rr_description",
                                       "quantity", "used_quantity", "tap_id", "produced_at", "opened_at", "expired_at",
                                       "rotted_at", "created_by", "uuid", "created_at", "updated_at"}));
        QVERIFY(body.value("rr_description").isNull());
        const QString action = value(QStringLiteral("SELECT uuid FROM keg_action WHERE keg_uuid = '%1'").arg(uuid));
        QCOMPARE(keysOf(m_bench->journalBody(action)),
                 sorted({"keg_uuid", "type", "quantity", "receipt_item_uuid", "tap_id", "created_by", "uuid",
                         "created_at", "updated_at"}));
        QCOMPARE(m_announced->count(), 1);
        QCOMPARE(m_announced->first().first().value<TableSet>(),
                 (TableSet{QStringLiteral("keg"), QStringLiteral("keg_action")}));
    }

    void createKegWithoutTap()
    {
        exec(QStringLiteral("UPDATE keg SET tap_id = 1, deleted_at = '2026-12-01T00:00:00.000Z' WHERE uuid = 'k2'"));
        QCOMPARE(run(QStringLiteral("create_keg_flow"), {{"menu_id", 20}, {"quantity", 50}}), QStringList());
        QCOMPARE(run(QStringLiteral("create_keg_flow"), {{"menu_id", 20}, {"quantity", 50}, {"tap_id", "1"}}),
                 QStringList());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) || '|' || COUNT(opened_at) FROM keg WHERE menu_id = 20")),
                 QStringLiteral("2|1"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM keg_action WHERE type = 'attach'")), QStringLiteral("1"));
        QCOMPARE(m_announced->count(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tag");
        const QString volume = QStringLiteral("Объем кеги должен быть больше нуля");
        const QString noKeg = QStringLiteral("Не удалось найти кегу");
        QTest::newRow("create: no volume, checked before the tap")
            << "create_keg_flow" << QJsonObject{{"menu_id", 20}, {"quantity", 0}, {"tap_id", "77"}} << volume
            << "[FLOW][CREATEKEG]";
        QTest::newRow("create: negative volume")
            << "create_keg_flow" << QJsonObject{{"menu_id", 20}, {"quantity", -5}} << volume << "[FLOW][CREATEKEG]";
        QTest::newRow("create: no such tap") << "create_keg_flow"
                                             << QJsonObject{{"menu_id", 20}, {"quantity", 5}, {"tap_id", "77"}}
                                             << "Кран не найден" << "[FLOW][CREATEKEG]";
        QTest::newRow("create: tap taken") << "create_keg_flow"
                                           << QJsonObject{{"menu_id", 20}, {"quantity", 5}, {"tap_id", "2"}}
                                           << "К крану уже подключена кега" << "[FLOW][CREATEKEG]";
        QTest::newRow("create: no nomenclature") << "create_keg_flow" << QJsonObject{{"menu_id", 22}, {"quantity", 5}}
                                                 << "Номенклатура не найден" << "[FLOW][CREATEKEG]";
        QTest::newRow("create: no menu item") << "create_keg_flow" << QJsonObject{{"menu_id", 404}, {"quantity", 5}}
                                              << "Номенклатура не найден" << "[FLOW][CREATEKEG]";
        QTest::newRow("create: not sold by keg") << "create_keg_flow" << QJsonObject{{"menu_id", 10}, {"quantity", 5}}
                                                 << "Номенклатура не является кегой" << "[FLOW][CREATEKEG]";
        QTest::newRow("edit: no volume") << "edit_keg_flow" << QJsonObject{{"keg_uuid", "k1"}} << volume
                                         << "[FLOW][EDITKEG]";
        QTest::newRow("edit: unknown keg") << "edit_keg_flow" << QJsonObject{{"keg_uuid", "k404"}, {"quantity", 5}}
                                           << noKeg << "[FLOW][EDITKEG]";
        QTest::newRow("delete: no keg named") << "delete_keg_flow" << QJsonObject{} << noKeg << "[FLOW][DELETEKEG]";
        QTest::newRow("detach: unknown keg") << "detach_keg_flow" << QJsonObject{{"keg_uuid", "x"}} << noKeg
                                             << "[FLOW][DETACHKEG]";
        QTest::newRow("attach: no keeping days")
            << "attach_keg_flow" << QJsonObject{{"keg_uuid", "k2"}, {"tap_id", "1"}}
            << "Некоректный срок годности после открытия" << "[FLOW][ATTACHKEG]";
        QTest::newRow("attach: no tap") << "attach_keg_flow" << QJsonObject{{"keg_uuid", "k2"}, {"rotted_days", 3}}
                                        << "Неудалось найти кран" << "[FLOW][ATTACHKEG]";
        QTest::newRow("attach: keg already on a tap, named by the requested tap")
            << "attach_keg_flow" << QJsonObject{{"keg_uuid", "k1"}, {"tap_id", "3"}, {"rotted_days", 3}}
            << "Кег уже присоединина к крану Кран 3" << "[FLOW][ATTACHKEG]";
        QTest::newRow("spill: unknown keg") << "spill_keg_flow" << QJsonObject{{"quantity", 1}} << noKeg
                                            << "[FLOW][SPILLKEG]";
        QTest::newRow("spill: more than is left") << "spill_keg_flow" << QJsonObject{{"keg_uuid", "k1"}, {"quantity", 48.01}}
                                                  << "Нельзя списать больше, чем осталось" << "[FLOW][SPILLKEG]";
        QTest::newRow("spill: negative, before the remainder check")
            << "spill_keg_flow" << QJsonObject{{"keg_uuid", "k1"}, {"quantity", -1}} << volume << "[FLOW][SPILLKEG]";
    }
    void refusals()
    {
        QFETCH(QString, key);
        QFETCH(QJsonObject, args);
        QFETCH(QString, message);
        QFETCH(QString, tag);
        const QString before = state();
        QCOMPARE(run(key, args), (QStringList{message, QString()}));
        QCOMPARE(state(), before);
        QCOMPARE(m_announced->count(), 0);
        const auto records = m_log->records(tag);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, 2);
        QCOMPARE(records.first().text, QStringLiteral("%1 status=error msg=\"%2\" desc=\"\"").arg(tag, message));
    }

    // An unopened keg gets its dates when it first goes on a tap; off and on again it keeps them.
    void attachDetachAndDelete()
    {
        QCOMPARE(run(QStringLiteral("attach_keg_flow"), {{"keg_uuid", "k2"}, {"tap_id", "1"}, {"rotted_days", 3}}),
                 QStringList());
        const Keg attached = keg(QStringLiteral("k2"));
        QCOMPARE(attached.tap_id(), QStringLiteral("1"));
        QVERIFY(attached.opened_at().isValid());
        QCOMPARE(iso(attached.expired_at()), QStringLiteral("2023-11-29T20:59:59.999Z"));
        QCOMPARE(attached.rotted_at(), attached.opened_at().addDays(3));

        QCOMPARE(run(QStringLiteral("detach_keg_flow"), {{"keg_uuid", "k2"}}), QStringList());
        QVERIFY(keg(QStringLiteral("k2")).tap_id().isEmpty());
        QCOMPARE(run(QStringLiteral("attach_keg_flow"), {{"keg_uuid", "k2"}, {"tap_id", "3"}, {"rotted_days", 9}}),
                 QStringList());
        const Keg again = keg(QStringLiteral("k2"));
        QCOMPARE(again.opened_at(), attached.opened_at());
        QCOMPARE(again.rotted_at(), attached.rotted_at());

        QCOMPARE(run(QStringLiteral("delete_keg_flow"), {{"keg_uuid", "k2"}}), QStringList());
        const Keg deleted = keg(QStringLiteral("k2"));
        QVERIFY(deleted.deleted_at().isValid());
        QVERIFY(deleted.tap_id().isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT group_concat(type || ':' || IFNULL(tap_id, '-'), ' ') FROM (SELECT * "
                                      "FROM keg_action WHERE keg_uuid = 'k2' AND type <> 'sale' ORDER BY rowid)")),
                 QStringLiteral("attach:1 detach:1 attach:3 detach:3"));
        // The delete writes its detach before the keg, in the table and the journal alike.
        QCOMPARE(m_bench->journalTables().mid(6), (QStringList{"keg_action", "keg"}));
        QCOMPARE(m_announced->count(), 4);

        // A keg without a tap is detached all the same, with no tap named.
        QCOMPARE(run(QStringLiteral("detach_keg_flow"), {{"keg_uuid", "k2"}}), QStringList());
        QCOMPARE(value(QStringLiteral("SELECT IFNULL(tap_id, '-') FROM keg_action WHERE keg_uuid = 'k2' ORDER BY rowid "
                                      "DESC LIMIT 1")),
                 QStringLiteral("-"));
    }

    void editKeg_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("markcode");
        QTest::addColumn<QString>("dates");
        const QJsonObject base{{"keg_uuid", "k1"}, {"menu_id", 20}, {"quantity", 1}, {"tap_id", "3"},
                               {"opened_at", double(epoch("2023-11-28T22:30:00.000Z"))},
                               {"expired_at", double(epoch("2023-11-28T22:30:00.000Z"))}, {"rotted_days", 1}};
        QTest::newRow("marking kept without the key") << base << "mk|st|ds"
                                                      << "2023-11-28T22:30:00.000Z 2023-11-29T22:30:00.000Z";
        QJsonObject cleared = base;
        cleared.insert("markcode", "");
        cleared.insert("opened_at", 0);
        QTest::newRow("marking and opening cleared") << cleared << "||" << "null null";
    }
    void editKeg()
    {
        QFETCH(QJsonObject, args);
        exec(QStringLiteral("UPDATE keg SET markcode = 'mk', rr_status = 'st', rr_description = 'ds' WHERE uuid = 'k1'"));
        QCOMPARE(run(QStringLiteral("edit_keg_flow"), args), QStringList());
        const Keg edited = keg(QStringLiteral("k1"));
        QTEST(QStringList({edited.markcode(), edited.rr_status(), edited.rr_description()}).join('|'), "markcode");
        QTEST(iso(edited.opened_at()) + ' ' + iso(edited.rotted_at()), "dates");
        QCOMPARE(edited.quantity(), 1.0);
        QCOMPARE(edited.used_quantity(), 2.0);
        QCOMPARE(edited.nomenclature_id(), 102);
        QCOMPARE(edited.tap_id(), QStringLiteral("3"));
        QCOMPARE(edited.created_by(), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM keg_action WHERE type <> 'sale'")), QStringLiteral("0"));
        QCOMPARE(m_announced->first().first().value<TableSet>(), TableSet{QStringLiteral("keg")});
    }

    void spill_data()
    {
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("spilled");
        QTest::newRow("exactly what is left") << QJsonObject{{"keg_uuid", "k1"}, {"quantity", 48}} << 50.0 << 48.0;
        QTest::newRow("no quantity: nothing spilled, still recorded") << QJsonObject{{"keg_uuid", "k1"}} << 2.0 << 0.0;
        QTest::newRow("a removed keg") << QJsonObject{{"keg_uuid", "k3"}, {"quantity", 0.25}} << 0.25 << 0.25;
    }
    void spill()
    {
        QFETCH(QJsonObject, args);
        QFETCH(double, used);
        QFETCH(double, spilled);
        insert("keg", {{"uuid", "k3"}, {"menu_id", 10}, {"quantity", 5}, {"used_quantity", 0},
                       {"deleted_at", "2026-12-01T00:00:00.000Z"}});
        const QString uuid = args.value("keg_uuid").toString();
        QCOMPARE(run(QStringLiteral("spill_keg_flow"), args), QStringList());
        QCOMPARE(keg(uuid).used_quantity(), used);
        QCOMPARE(value(QStringLiteral("SELECT quantity || '|' || IFNULL(tap_id, '-') || '|' || created_by FROM "
                                      "keg_action WHERE type = 'spill'")),
                 QStringLiteral("%1|-|1").arg(spilled));
        QCOMPARE(keysOf(m_bench->journalBody(uuid)), sorted({"used_quantity", "uuid", "created_at", "updated_at"}));
        const QString action = value(QStringLiteral("SELECT uuid FROM keg_action WHERE type = 'spill'"));
        const QJsonObject body = m_bench->journalBody(action);
        QVERIFY(body.value("tap_id").isNull());
        QVERIFY(body.value("receipt_item_uuid").isNull());
        QCOMPARE(body.value("created_by").toInt(), 1);
    }

    // The second spill reads the keg after the first has committed, so together they never draw more
    // than the keg holds.
    void twoSpillsOfOneKeg()
    {
        const QJsonObject spill{{"keg_uuid", "k1"}, {"quantity", 30}};
        const QList<QStringList> answers = m_bench->runTogether(QStringLiteral("spill_keg_flow"), {spill, spill});
        QCOMPARE(sorted({answers.at(0).join('|'), answers.at(1).join('|')}),
                 (QStringList{QString(), QStringLiteral("Нельзя списать больше, чем осталось|")}));
        QCOMPARE(keg(QStringLiteral("k1")).used_quantity(), 32.0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM keg_action WHERE type = 'spill'")), QStringLiteral("1"));
    }

    void failedJournalWriteLeavesNothing()
    {
        exec(QStringLiteral("CREATE TRIGGER broken_journal BEFORE INSERT ON sync WHEN NEW.name = 'keg_action' "
                            "BEGIN SELECT RAISE(ABORT, 'journal unavailable'); END"));
        const QString before = state();
        const QStringList answer = run(QStringLiteral("spill_keg_flow"), {{"keg_uuid", "k1"}, {"quantity", 1}});
        QCOMPARE(answer.size(), 2);
        QVERIFY2(answer.join(' ').contains(QStringLiteral("journal unavailable")), qPrintable(answer.join(' ')));
        QCOMPARE(state(), before);
        QCOMPARE(m_announced->count(), 0);
    }

private:
    TestSupport::EmptyMathCoreContext m_mathContext;
    std::unique_ptr<TestSupport::FlowBench> m_bench;
    std::unique_ptr<QSignalSpy> m_announced;
    std::unique_ptr<TestSupport::FlowTestLog> m_log;
};

QTEST_MAIN(TestKegFlows)
#include "tst_kegflows.moc"

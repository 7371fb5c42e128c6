/*
 * Drives DBService against real SQLite files in temporary folders and checks what a start leaves
 * behind: the schema, the rows, the recorded step names, the log and the reported failure. The
 * expected schema is taken once from a fresh database, and databases upgraded from an older state
 * are compared with it through schemaOf. Tests that expect a refusal take contentsOf or a file
 * checksum before run() and compare it afterwards. A file is reopened only after the previous
 * service has gone out of scope and the default connection has been released, so each start begins
 * with its own connection.
 */
#include "appdatahome.h"
#include "filemodeshold.h"
#include "fixturerows.h"
#include "pointdbfixture.h"

#include "services/db/dbservice.h"
#include "services/db/migrations/imigration.h"
#include "shared/exceptions/appexception.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/transactionguard.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>

#include <sqlite3.h>

using TestSupport::PointDbFixture;

namespace {

// Counts the waits SQLite makes for a lock held elsewhere (its busy handler sleeps through the file
// system layer), so that a start which waited shows a count rather than only taking seconds.
class LockWaits
{
public:
    // Every connection opened afterwards goes through the counting layer.
    static void install()
    {
        // Static because SQLite keeps the pointer it is given at registration, so the structure
        // has to outlive every connection. The initialiser runs once and copies the default file
        // layer, leaving all but the name and the sleep as they were.
        static sqlite3_vfs counting = [] {
            sqlite3_vfs vfs = *sqlite3_vfs_find(nullptr);
            vfs.zName = "lockwaits";
            // The real sleep is looked up by the name "unix". Asking for the default layer here
            // would return this counting one and recurse without end, since install() makes it the
            // default.
            vfs.xSleep = [](sqlite3_vfs *, int micros) {
                ++waits;
                return sqlite3_vfs_find("unix")->xSleep(sqlite3_vfs_find("unix"), micros);
            };
            return vfs;
        }();
        // The second argument makes the layer the default, which is how connections opened by Qt's
        // driver reach it without naming it.
        sqlite3_vfs_register(&counting, 1);
    }
    // Call this right before the start being measured, so that waits made while a test sets itself
    // up are not counted.
    static void reset() { waits = 0; }
    static int count() { return waits; }

private:
    // Atomic because connections live on several threads, and whichever of them waits adds to the
    // same count.
    static inline std::atomic<int> waits{0};
};

// Returns the first column of every row as text, in the order of the query. A NULL becomes an
// empty string, so queries that must tell the two apart need another way, as contentsOf has.
QStringList column(QSqlDatabase db, const QString &sql)
{
    QStringList values;
    QSqlQuery query(db);
    if (!query.exec(sql))
        qWarning() << sql << query.lastError().text();
    // After a failed exec() the first next() returns false, so the caller gets an empty list and
    // the warning above tells why.
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

// Returns the first value of the first row, or an invalid QVariant when the statement fails or
// yields no row. An invalid QVariant also answers isNull() with true and converts to 0 or an empty
// string.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

// Tables with their columns and keys, independent of column order and statement text, so that the
// two roads to the current schema can be compared.
QMap<QString, QStringList> schemaOf(QSqlDatabase db)
{
    // A QMap keeps its keys sorted, so the order in which tables were created does not show when
    // two schemas are compared.
    QMap<QString, QStringList> schema;
    // SQLite creates sqlite_sequence by itself for AUTOINCREMENT keys, so it is not part of what
    // the steps declare.
    const QStringList tables =
        column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"));
    for (const QString &table : tables) {
        QStringList entries;
        QSqlQuery info(db);
        // The column position is not selected, because a column added by ALTER TABLE lands at the
        // end while a fresh table may declare it earlier. upper() evens out the spelling of types,
        // and "notnull" is quoted because it is also an SQL keyword.
        info.exec(QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value, pk FROM pragma_table_info('%1')").arg(table));
        while (info.next()) {
            QString dflt = info.value(3).toString();
            // The only declaration the two roads give differently: the queue columns of print tasks
            // carry defaults where they were added to a table with rows.
            if (table == QLatin1String("printer_task")
                && (info.value(0) == QLatin1String("status") || info.value(0) == QLatin1String("attempts")))
                dflt.clear();
            // All five values go into one arg() call, which fills the places in a single pass.
            // Chained calls would treat a percent sign and digit inside a default value as another
            // place to fill.
            entries.append(QStringLiteral("column %1 %2 notnull=%3 default=%4 pk=%5")
                               .arg(info.value(0).toString(), info.value(1).toString(), info.value(2).toString(), dflt,
                                    info.value(4).toString()));
        }
        // Indexes count as part of the schema too: uniqueness and partial indexes decide which
        // rows a table accepts and which queries are helped.
        QSqlQuery indexes(db);
        indexes.exec(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list('%1')").arg(table));
        while (indexes.next()) {
            const QString origin = indexes.value(2).toString();
            // Origin "c" marks an index made by CREATE INDEX, whose name was chosen and is
            // compared. Those behind UNIQUE or PRIMARY KEY get a numbered automatic name that
            // depends on the order of the constraints, so the name is left blank for them.
            const QString name = origin == QLatin1String("c") ? indexes.value(0).toString() : QString();
            // The columns stay in index order and are not sorted, since an index on (a, b) serves
            // other queries than one on (b, a).
            const QStringList columns = column(db, QStringLiteral("SELECT name FROM pragma_index_info('%1')")
                                                       .arg(indexes.value(0).toString()));
            entries.append(QStringLiteral("index %1 unique=%2 origin=%3 partial=%4 on %5")
                               .arg(name, indexes.value(1).toString(), origin, indexes.value(3).toString(),
                                    columns.join(u',')));
        }
        // Sorting removes the last trace of column and index order, while duplicates stay: two
        // equal automatic indexes give two equal entries.
        entries.sort();
        schema.insert(table, entries);
    }
    return schema;
}

// Everything a database holds: its schema text and every row of every table.
QStringList contentsOf(QSqlDatabase db)
{
    // Automatic indexes have a NULL sql, and joining NULL with || would turn the whole entry into
    // NULL, hence the IFNULL.
    QStringList contents = column(db, QStringLiteral("SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master "
                                                     "ORDER BY type, name"));
    // Unlike schemaOf, sqlite_sequence is not filtered out here, so a used-up AUTOINCREMENT number
    // shows as a change even if its row was rolled back or deleted.
    const QStringList tables = column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QString &table : tables) {
        QSqlQuery rows(db);
        // Without a fixed order SQLite may return rows in any sequence, and two equal databases
        // could then compare as different. The clause needs tables that have a rowid. Quoting the
        // name lets keywords such as order and table through.
        rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            QStringList values;
            // NULL is written out as a word, so that a step which turns NULL into an empty string
            // is noticed. A row with the values o1, NULL and 7 in table t becomes "t: o1|NULL|7".
            for (int i = 0; i < rows.record().count(); ++i)
                values.append(rows.value(i).isNull() ? QStringLiteral("NULL") : rows.value(i).toString());
            contents.append(table + QStringLiteral(": ") + values.join(u'|'));
        }
    }
    return contents;
}

using TestSupport::execAll;

// Rows of the kinds a terminal holds, in the form of the initial schema, with times as epoch seconds.
const QStringList kInitialRows = {
    QStringLiteral("INSERT INTO config (key, value, updated_at) VALUES ('last_update', '1714558830', 1714558830)"),
    QStringLiteral("INSERT INTO shift (uuid, type, number, created_at, closed_at) VALUES ('s1', 'general', 1, 1714558830, 0)"),
    QStringLiteral("INSERT INTO `order` (uuid, shift_uuid, number, created_at, updated_at, closed_at) "
                   "VALUES ('o1', 's1', 7, 1714558830, 1714558830, 0), ('o2', 's1', 8, 1714558831, 1714558831, 1714559000)"),
    QStringLiteral("INSERT INTO receipt (uuid, shift_uuid, order_uuid, total_amount, created_at, updated_at) "
                   "VALUES ('r1', 's1', 'o1', 15000, 1714558830, 1714558830)"),
    QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, price, total, quantity, created_at, updated_at) "
                   "VALUES ('ri1', 'r1', 15000, 15000, 1.5, 1714558830, 1714558830)"),
    QStringLiteral("INSERT INTO receipt_payment (uuid, payment_type_id, receipt_uuid, amount) VALUES ('rp1', 1, 'r1', 15000)"),
    QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync) "
                   "VALUES ('j1', 'o1', 'order', '{\"uuid\":\"o1\"}', 0), ('j2', 'r1', 'receipt', '{\"uuid\":\"r1\"}', 1)"),
    QStringLiteral("INSERT INTO kkt_task (uuid, timestamp, kkt_name, kkt_fiskalnumber, name, body, is_completed) "
                   "VALUES ('k1', 1714558830, 'KKT', '0001', 'sell', '{}', 1)"),
    QStringLiteral("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position, created_at, updated_at) "
                   "VALUES (1, 'm1', 'Tea', 1000, 0, 1, 0, 1, 1714558830, 1714558830)"),
    QStringLiteral("INSERT INTO client (uuid, is_active, is_male, bonus_balance) VALUES ('c1', 1, 1, 500)"),
    QStringLiteral("INSERT INTO discount (id, type, name, percent, sum, entity, entity_io_type, calc_type) "
                   "VALUES (1, 'percent', 'Staff', 10, 0, 'receipt', 'in', 'fixed')"),
    QStringLiteral("INSERT INTO hall (id, name) VALUES (1, 'Main')"),
    QStringLiteral("INSERT INTO `table` (id, hall_id, name, x, y, width, height, shape, max_guests) "
                   "VALUES (1, 1, 'T1', 0, 0, 1, 1, 'square', 4)"),
};

// Which rows must survive every upgrade: table, key column and the keys.
struct KeptRows
{
    // The name the table has after the upgrade, unquoted; the query that uses it adds the quotes.
    QString table;
    // The column that identifies a row; the result is also sorted by it.
    QString key;
    // Must be listed in ascending order and must be complete, because the whole column is
    // compared: a row too many fails the test just as a lost one does.
    QStringList keys;
};
// The row k1 is inserted into kkt_task but looked for in kkt_task_raw, so the upgrade has to carry
// it over. The config row is not listed, since its value changes and is checked separately.
const QList<KeptRows> kKeptRows = {
    {QStringLiteral("shift"), QStringLiteral("uuid"), {QStringLiteral("s1")}},
    {QStringLiteral("order"), QStringLiteral("uuid"), {QStringLiteral("o1"), QStringLiteral("o2")}},
    {QStringLiteral("receipt"), QStringLiteral("uuid"), {QStringLiteral("r1")}},
    {QStringLiteral("receipt_item"), QStringLiteral("uuid"), {QStringLiteral("ri1")}},
    {QStringLiteral("receipt_payment"), QStringLiteral("uuid"), {QStringLiteral("rp1")}},
    {QStringLiteral("sync"), QStringLiteral("uuid"), {QStringLiteral("j1"), QStringLiteral("j2")}},
    {QStringLiteral("kkt_task_raw"), QStringLiteral("uuid"), {QStringLiteral("k1")}},
    {QStringLiteral("menu"), QStringLiteral("uuid"), {QStringLiteral("m1")}},
    {QStringLiteral("client"), QStringLiteral("uuid"), {QStringLiteral("c1")}},
    {QStringLiteral("discount"), QStringLiteral("id"), {QStringLiteral("1")}},
    {QStringLiteral("hall"), QStringLiteral("id"), {QStringLiteral("1")}},
    {QStringLiteral("table"), QStringLiteral("id"), {QStringLiteral("1")}},
};

} // namespace

// Qt Test calls the private slots in the order of declaration, with initTestCase() once at the
// start and init() and cleanup() around every test and every data row. A slot ending in _data
// supplies the rows for the slot of the same name without that ending.
class TestDbService : public QObject
{
    Q_OBJECT

private:
    // Texts handed to the failure reporter during the current test or data row, in order of
    // arrival. It may hold a step name or a whole message, depending on what refused the start.
    QStringList m_reported;
    // The reference for every upgrade, filled once in initTestCase() and only read afterwards.
    QMap<QString, QStringList> m_freshSchema;

    // An older database: the initial schema with rows, then the next steps up to `applied`, each
    // recorded as the program of that time recorded it.
    void buildOlderDatabase(const QString &dir, int applied)
    {
        // The steps are applied here one by one through up() instead of run(), because run() would
        // go all the way to the current schema.
        DBService service(dir);
        QSqlDatabase db = service.database();
        const QList<IMigration *> &steps = service.migrations();
        QSqlQuery record(db);
        // With applied = 10, steps[0] to steps[9] are applied and recorded, which leaves 46 of the
        // 56 for run(). The value must not exceed the number of steps.
        for (int i = 0; i < applied; ++i) {
            // A failed check returns from this helper and marks the test as failed, but the
            // calling test still goes on.
            QVERIFY2(steps[i]->up(db), qPrintable(steps[i]->name()));
            if (i == 0)
                QVERIFY(execAll(db, kInitialRows));
            // Recorded in list order and right after the step, so that a later run() takes these
            // steps as done. The migrations table therefore has to exist once the first step has
            // been applied.
            QVERIFY(record.exec(QStringLiteral("INSERT INTO migrations (name) VALUES ('%1')").arg(steps[i]->name())));
        }
        // Kept with a rollback journal, as the program of that time kept it.
        QVERIFY(record.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first connection is opened, because a connection keeps the file
        // layer it was opened with.
        LockWaits::install();
        // Replaces the default reporter for the whole test run, so that a refused start is
        // collected here for the checks.
        DBService::setFailureReporter([this](const QString &name) { m_reported.append(name); });
        PointDbFixture fresh;
        QVERIFY(fresh.isValid());
        // Taken while the fixture is alive. The map holds plain strings, so it stays valid after
        // the database has been removed.
        m_freshSchema = schemaOf(fresh.database());
    }

    // Runs before every data row as well, so the number of reports can be compared exactly without
    // leftovers from the row before.
    void init() { m_reported.clear(); }
    // Also reached when a check has left the test early. The services of the test are destroyed by
    // then, and the next test must not find their connection still open on an old folder.
    void cleanup() { PointDbFixture::releaseDefaultConnection(); }

    // Spells out the current schema by hand, in contrast to the upgrade tests, which only compare
    // two roads with each other and would not notice a mistake made on both. A new step or table
    // has to be entered here too.
    void freshDatabaseGetsWholeSchemaAndEveryName()
    {
        PointDbFixture fixture;
        QVERIFY(fixture.isValid());
        QSqlDatabase db = fixture.database();

        QStringList expectedNames;
        for (const IMigration *step : fixture.service()->migrations())
            expectedNames.append(step->name());
        QCOMPARE(expectedNames.size(), 56);
        // Step names are not unique: two entries of the list share this one. Both must be
        // recorded, so a unique constraint on the name or a lookup that stops at the first match
        // would break the bookkeeping.
        QCOMPARE(expectedNames.count(QStringLiteral("MenuFavoriteMigration")), 2);
        // Ordered by id, the rows show the sequence of recording, which must be the sequence of
        // the list.
        QCOMPARE(column(db, QStringLiteral("SELECT name FROM migrations ORDER BY id")), expectedNames);
        QCOMPARE(expectedNames.first(), QStringLiteral("InitMigration"));
        QCOMPARE(expectedNames.last(), QStringLiteral("MenuTagMigration"));

        const QStringList tables = column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                             "AND name <> 'sqlite_sequence' ORDER BY name"));
        QStringList expectedTables = {
            "order", "order_status", "order_delivery", "receipt", "receipt_item", "receipt_item_recipe_change",
            "receipt_item_status_at", "receipt_item_tag", "receipt_payment", "payment_type", "receipt_fiscal",
            "receipt_manual", "receipt_manual_item", "max_logs", "chz_logs", "shift", "shift_amount",
            "shift_transaction", "finance_category", "user_general", "client", "discount", "discount_step",
            "n_plus_one_to_client", "legal_entity", "hall", "table", "table_booking", "table_booking_to_table",
            "menu_category", "menu", "menu_group", "menu_group_rule", "menu_tag_group", "menu_tag", "department",
            "recipe", "recipe_item", "recipe_size", "recipe_change", "recipe_change_to", "recipe_change_to_size",
            "recipe_additional_item", "nomenclature", "nomenclature_category", "nomenclature_packaging", "barcode",
            "barcode_truesign_remain", "kkt_payment_object", "kkt", "printer", "acquiring", "scanner", "scale",
            "order_screen_app", "kkt_task", "kkt_task_raw", "printer_task", "docs_in_box", "docs_in_box_marking",
            "tap", "keg", "keg_action", "warehouse", "warehouse_remaining", "warehouse_writeoff_reason", "supplier",
            "promo_image", "config", "flow_commands_hash", "migrations", "sync", "http_sync"};
        // Sorted here so that the list above can stay grouped by subject. For these lower-case
        // ASCII names Qt's order and SQLite's default one agree.
        expectedTables.sort();
        QCOMPARE(expectedTables.size(), 73);
        QCOMPARE(tables, expectedTables);

        // Indexes without a statement are the automatic ones behind keys and UNIQUE constraints,
        // so this leaves those made by CREATE INDEX.
        QCOMPARE(column(db, QStringLiteral("SELECT name || ' ON ' || tbl_name FROM sqlite_master WHERE type = 'index' "
                                           "AND sql IS NOT NULL ORDER BY name")),
                 QStringList({"menu_group_rule_menu_owner ON menu_group_rule",
                              "receipt_item_tag_receipt_item_uuid ON receipt_item_tag", "sync_entity_uuid ON sync",
                              "sync_unsent ON sync", "sync_uuid ON sync"}));
        // The two flags are joined into one text: "10" means unique and covering all rows.
        QCOMPARE(scalar(db, QStringLiteral("SELECT \"unique\" || partial FROM pragma_index_list('sync') WHERE name = 'sync_uuid'"))
                     .toString(),
                 QStringLiteral("10"));
        // "01" is the reverse: duplicates are allowed, and only the rows matching the WHERE clause
        // of the index are in it.
        QCOMPARE(scalar(db, QStringLiteral("SELECT \"unique\" || partial FROM pragma_index_list('sync') WHERE name = 'sync_unsent'"))
                     .toString(),
                 QStringLiteral("01"));

        QCOMPARE(column(db, QStringLiteral("SELECT name FROM pragma_table_info('sync')")),
                 QStringList({"id", "uuid", "entity_uuid", "name", "body", "is_sync", "updated_by", "updated_at", "origin",
                              "master_seq", "upload_error"}));
        QCOMPARE(column(db, QStringLiteral("SELECT name FROM pragma_table_info('order')")),
                 QStringList({"id", "uuid", "shift_uuid", "table_uuid", "number", "status", "source", "source_type",
                              "is_closed", "is_shipped", "is_printed_predcheck", "is_delivery", "is_paid", "comment",
                              "client_uuid", "number_guests", "discount_id", "discount_base_percent",
                              "discount_base_sum", "created_by", "created_at", "closed_at", "updated_at", "deleted_at"}));
        QCOMPARE(column(db, QStringLiteral("SELECT name FROM pragma_table_info('receipt')")),
                 QStringList({"id", "uuid", "shift_uuid", "order_uuid", "return_uuid", "legal_entity_uuid", "taxation",
                              "type", "is_fiscal", "is_printed", "is_paid", "waiting_correction", "total_amount",
                              "reset_amount", "discount_id", "discount_amount", "service_fee_amount",
                              "discount_base_percent", "discount_base_sum", "created_by", "created_at", "closed_at",
                              "updated_at", "deleted_at"}));
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('receipt_item')")).toInt(), 44);
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // The option is in milliseconds, so a connection waits up to five seconds for a lock
        // before it gives up.
        QVERIFY(db.connectOptions().contains(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000")));
        // Worker threads reach the same file through their own connections.
        const int namesSeenByWorker = QtConcurrent::run([] {
                                          QSqlQuery query(DbConnections::database());
                                          // A failed query gives -1, which cannot be mistaken for
                                          // an empty table.
                                          return query.exec(QStringLiteral("SELECT COUNT(*) FROM migrations")) && query.next()
                                                     ? query.value(0).toInt()
                                                     : -1;
                                      }).result();
        QCOMPARE(namesSeenByWorker, 56);

        // A second start finds every name recorded and changes nothing.
        const QStringList before = contentsOf(db);
        // The snapshot contains the rows of migrations as well, so a name recorded a second time
        // would show up just like a changed table.
        fixture.service()->run();
        QCOMPARE(contentsOf(db), before);
    }

    // dropSchema() has to remove the migrations table along with the rest. If the names survived,
    // the following run() would find every step done and build nothing.
    void dropSchemaThenRunRebuildsAnEmptyDatabase()
    {
        PointDbFixture fixture;
        QVERIFY(fixture.isValid());
        QSqlDatabase db = fixture.database();
        // The row is there to be lost: finding zero orders at the end proves that the table was
        // made anew and not merely left in place.
        QVERIFY(execAll(db, {QStringLiteral("INSERT INTO `order` (uuid) VALUES ('o1')")}));
        fixture.service()->dropSchema();
        // SQLite refuses to drop sqlite_sequence, so it may remain after everything else has gone.
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                           "AND name <> 'sqlite_sequence'")).toInt(),
                 0);
        fixture.service()->run();
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM migrations")).toInt(), 56);
        QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM `order`")).toInt(), 0);
        QCOMPARE(schemaOf(db), m_freshSchema);
    }

    void olderDatabaseReachesFreshSchemaKeepingRows_data()
    {
        // The number of steps already applied, counted from the start of the list. Each row stops
        // at a point where later steps have existing data to convert.
        QTest::addColumn<int>("applied");
        QTest::newRow("initial schema only") << 1;
        QTest::newRow("up to the journal rebuild") << 10;
        QTest::newRow("up to the fiscal task columns") << 16;
        QTest::newRow("up to the item status times") << 33;
        QTest::newRow("up to the journal indexes") << 50;
    }

    // Builds an older database, closes it, starts the service on it as a program would, and then
    // compares schema, kept rows and recorded names.
    void olderDatabaseReachesFreshSchemaKeepingRows()
    {
        QFETCH(int, applied);
        QTemporaryDir dir;
        buildOlderDatabase(dir.path(), applied);
        PointDbFixture::releaseDefaultConnection();

        DBService service(dir.path());
        service.run();
        QSqlDatabase db = service.database();
        QVERIFY(m_reported.isEmpty());
        // The builder left the file with a rollback journal, so this shows that run() switches
        // existing files as well as new ones.
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

        // The table names are compared first, then the entries table by table. A failure then
        // shows the first differing entry, where comparing the maps as a whole would only say that
        // they differ.
        const QMap<QString, QStringList> upgraded = schemaOf(db);
        QCOMPARE(upgraded.keys(), m_freshSchema.keys());
        for (auto it = m_freshSchema.cbegin(); it != m_freshSchema.cend(); ++it)
            QCOMPARE(upgraded.value(it.key()), it.value());

        // Quotes around the table name are needed because order and table are keywords. Numeric
        // keys are compared as text, so id 1 matches "1".
        for (const KeptRows &kept : kKeptRows)
            QCOMPARE(column(db, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %1").arg(kept.key, kept.table)), kept.keys);
        // The row was inserted with 1714558830 epoch seconds, which lies 37230 seconds after
        // midnight UTC: 10 hours, 20 minutes and 30 seconds. The upgrade turns this into ISO text
        // with milliseconds.
        QCOMPARE(scalar(db, QStringLiteral("SELECT created_at FROM `order` WHERE uuid = 'o1'")).toString(),
                 QStringLiteral("2024-05-01T10:20:30.000Z"));
        // Inserted as 0, which stood for an order not yet closed. Converted like the other times
        // it would become the start of the epoch and the order would look closed, so it has to end
        // as NULL.
        QVERIFY(scalar(db, QStringLiteral("SELECT closed_at FROM `order` WHERE uuid = 'o1'")).isNull());
        QCOMPARE(scalar(db, QStringLiteral("SELECT total_amount FROM receipt WHERE uuid = 'r1'")).toInt(), 15000);
        QCOMPARE(scalar(db, QStringLiteral("SELECT quantity FROM receipt_item WHERE uuid = 'ri1'")).toDouble(), 1.5);
        // The unsent entry must stay unsent: set to 1 by a rebuild, it would no longer count among
        // the entries still to be sent.
        QCOMPARE(scalar(db, QStringLiteral("SELECT is_sync FROM sync WHERE uuid = 'j1'")).toInt(), 0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT body FROM sync WHERE uuid = 'j2'")).toString(),
                 QStringLiteral("{\"uuid\":\"r1\"}"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT bonus_balance FROM client WHERE uuid = 'c1'")).toInt(), 500);
        QCOMPARE(scalar(db, QStringLiteral("SELECT created_at FROM kkt_task_raw WHERE uuid = 'k1'")).toString(),
                 QStringLiteral("2024-05-01T10:20:30.000Z"));
        // Not converted like the times of the rows: the stored 1714558830 is replaced by the start
        // of the epoch.
        QCOMPARE(scalar(db, QStringLiteral("SELECT value FROM config WHERE key = 'last_update'")).toString(),
                 QStringLiteral("1970-01-01T00:00:00.000Z"));

        QStringList expectedNames;
        for (const IMigration *step : service.migrations())
            expectedNames.append(step->name());
        // Both lists are sorted, so the order of recording is left aside here, but each name must
        // still appear as often as the step list holds it.
        QStringList recorded = column(db, QStringLiteral("SELECT name FROM migrations"));
        recorded.sort();
        expectedNames.sort();
        QCOMPARE(recorded, expectedNames);
    }

    void failedStepLeavesDatabaseAsBeforeAndNextStartCompletes_data()
    {
        // A statement that creates a trigger named fault. The test removes it by that name, so
        // every row has to use it.
        QTest::addColumn<QString>("fault");
        // The booking step rebuilds the order table before its last statement, which is made to fail.
        QTest::newRow("last statement of a rebuild fails")
            << QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON config WHEN EXISTS (SELECT 1 FROM sqlite_master "
                              "WHERE name = 'table_booking_to_table') BEGIN SELECT RAISE(ABORT, 'injected'); END");
        // Here the statements of the step itself all succeed and only its record fails. The
        // database can be as before only if step and record share one transaction.
        QTest::newRow("recording the name fails")
            << QStringLiteral("CREATE TRIGGER fault BEFORE INSERT ON migrations WHEN NEW.name = 'BookingTableMigration' "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    }

    // Checks both halves of a failed upgrade: the first start must undo everything it did, and a
    // second one, with the cause gone, must reach the current schema from the same file.
    void failedStepLeavesDatabaseAsBeforeAndNextStartCompletes()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        // With 33 steps applied, BookingTableMigration is still to be run, which both faults are
        // aimed at.
        buildOlderDatabase(dir.path(), 33);
        PointDbFixture::releaseDefaultConnection();
        {
            DBService service(dir.path());
            QVERIFY(execAll(service.database(), {fault}));
            // Taken after the trigger was created, so the trigger belongs to the state that must
            // come back.
            const QStringList before = contentsOf(service.database());
            QVERIFY_THROWS_EXCEPTION(AppException, service.run());
            // The list must hold this one name: the failure is reported once, and nothing after
            // the failed step is attempted and reported.
            QCOMPARE(m_reported, QStringList{QStringLiteral("BookingTableMigration")});
            QCOMPARE(contentsOf(service.database()), before);
            // Only the cause is removed. The data stays as the refused start left it, so that the
            // next start has to work from there.
            QVERIFY(execAll(service.database(), {QStringLiteral("DROP TRIGGER fault")}));
        }
        PointDbFixture::releaseDefaultConnection();

        DBService next(dir.path());
        next.run();
        // Still the single report of the first start; init() does not run in between, so a report
        // by the second one would raise the count to 2.
        QCOMPARE(m_reported.size(), 1);
        QCOMPARE(schemaOf(next.database()), m_freshSchema);
        QCOMPARE(column(next.database(), QStringLiteral("SELECT uuid FROM `order` ORDER BY uuid")),
                 QStringList({"o1", "o2"}));
    }

    void databaseWithoutRecordedNamesKeepsItsData_data()
    {
        // How the record of applied steps is lost while the tables and their rows remain.
        QTest::addColumn<QString>("loss");
        QTest::newRow("emptied") << QStringLiteral("DELETE FROM migrations");
        QTest::newRow("dropped") << QStringLiteral("DROP TABLE migrations");
    }

    // A database without recorded names looks like a new one by its bookkeeping alone. The start
    // must refuse it instead of building over the tables, and entries still waiting to be sent
    // must survive.
    void databaseWithoutRecordedNamesKeepsItsData()
    {
        QFETCH(QString, loss);
        QTemporaryDir dir;
        {
            DBService service(dir.path());
            service.run();
            QVERIFY(execAll(service.database(),
                            {QStringLiteral("INSERT INTO `order` (uuid, shift_uuid) VALUES ('o1', 's1')"),
                             QStringLiteral("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync) "
                                            "VALUES ('j1', 'o1', 'order', '{}', 0)"),
                             loss}));
        }
        PointDbFixture::releaseDefaultConnection();

        DBService service(dir.path());
        // Read before run(), so that even a newly created, empty migrations table would count as a
        // change in the row that dropped it.
        const QStringList before = contentsOf(service.database());
        QVERIFY_THROWS_EXCEPTION(AppException, service.run());
        // With no names recorded the start goes through CumulativeMigration, so the refusal
        // carries that name and not the name of a single step.
        QCOMPARE(m_reported, QStringList{QStringLiteral("CumulativeMigration")});
        QCOMPARE(contentsOf(service.database()), before);
        QCOMPARE(scalar(service.database(), QStringLiteral("SELECT COUNT(*) FROM sync WHERE is_sync = 0")).toInt(), 1);
    }

    void unopenableDatabaseStopsTheStartWithoutBlocking()
    {
        QTemporaryDir dir;
        // A folder in the place of the database file cannot be opened as one by any user, the
        // superuser included, so no file modes are needed for this case.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("point.db")));
        QStringList critical;
        // The last argument is the level. Only critical records are kept, since the reason for a
        // refused start has to be logged at that level.
        setLogSink([&critical](const QString &text, const QString &, const QString &, int, int level) {
            if (level == LogLevel::Critical)
                critical.append(text);
        });
        // Without a widget application the default reporter has no box to show and logs instead.
        const auto restore = qScopeGuard([testReporter = DBService::setFailureReporter({})] {
            // The capture has already installed the empty reporter and kept the former one, which
            // later tests need again. The sink refers to the local list, so it must be removed
            // before the list is destroyed; being declared after the list, the guard runs first.
            DBService::setFailureReporter(testReporter);
            setLogSink({});
        });
        DBService service(dir.path());
        QVERIFY_THROWS_EXCEPTION(AppException, service.run());
        // The driver says why; no statement run on a closed connection speaks for it.
        const QString records = critical.join(u'\n');
        // Code 14 is SQLITE_CANTOPEN. The space after it belongs to the search text, so that a
        // longer number beginning with 14 does not match.
        QVERIFY2(records.contains(QStringLiteral("op=startCheck status=refused reason=unopenable code=14 ")), qPrintable(records));
        QVERIFY2(records.contains(QStringLiteral("db-error=\"unable to open database file")), qPrintable(records));
        QVERIFY2(records.contains(QStringLiteral("Нет записи в базу данных: не удалось открыть файл ")), qPrintable(records));
    }

    // What keeps the terminal from its database is told for what it is, before anything is judged
    // damaged, and at once: no wait for a lock, and the file as it was.
    void unusableDatabaseStopsTheStartUntouched_data()
    {
        // A word the test takes apart by its beginning and end: readOnlyFolderRollback, for
        // example, means a folder without write permission and a database switched to a rollback
        // journal.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("shown");
        // The word the log gives for the same refusal. Several faults share one, as damaged covers
        // both the header and the middle of the file.
        QTest::addColumn<QString>("reason");
        QTest::newRow("bytes overwritten in the middle")
            << QStringLiteral("damaged") << QStringLiteral("База данных повреждена: ") << QStringLiteral("damaged");
        // The journal mode lives in the header: a refused file must not be switched to write-ahead logging.
        QTest::newRow("bytes overwritten in the middle, database kept with a rollback journal")
            << QStringLiteral("damagedRollback") << QStringLiteral("База данных повреждена: ") << QStringLiteral("damaged");
        QTest::newRow("header overwritten")
            << QStringLiteral("header") << QStringLiteral("База данных повреждена: file is not a database")
            << QStringLiteral("damaged");
        QTest::newRow("read-only file") << QStringLiteral("readOnlyFile")
                                        << QStringLiteral("Нет записи в базу данных: файл <file> доступен только для чтения")
                                        << QStringLiteral("fileReadOnly");
        QTest::newRow("read-only folder") << QStringLiteral("readOnlyFolder")
                                          << QStringLiteral("Нет записи в базу данных: папка <folder> закрыта для записи")
                                          << QStringLiteral("folderReadOnly");
        QTest::newRow("read-only folder, database kept with a rollback journal")
            << QStringLiteral("readOnlyFolderRollback") << QStringLiteral("Нет записи в базу данных: папка <folder> закрыта для записи")
            << QStringLiteral("folderReadOnly");
        QTest::newRow("read-only folder without a database")
            << QStringLiteral("readOnlyFolderEmpty") << QStringLiteral("Нет записи в базу данных: папка <folder> закрыта для записи")
            << QStringLiteral("folderReadOnly");
        // With both closed for writing the folder is named, so this row fixes which of the two
        // checks comes first.
        QTest::newRow("read-only file in a read-only folder")
            << QStringLiteral("readOnlyBoth") << QStringLiteral("Нет записи в базу данных: папка <folder> закрыта для записи")
            << QStringLiteral("folderReadOnly");
        // In write-ahead logging a writer does not keep others from reading, so this lock is met
        // only when the start tries to write. The exclusive one below already stands in the way of
        // reading.
        QTest::newRow("write lock held by another connection")
            << QStringLiteral("writeLock") << QStringLiteral("Нет записи в базу данных: файл <file> занят другой программой")
            << QStringLiteral("locked");
        QTest::newRow("exclusive lock held by another connection")
            << QStringLiteral("exclusiveLock") << QStringLiteral("Нет записи в базу данных: файл <file> занят другой программой")
            << QStringLiteral("locked");
    }

    // Makes a sound database, applies one fault to it, notes a checksum, and then starts the
    // service. The order matters: the checksum has to include the fault, and the log sink and the
    // wait count have to be set just before the start.
    void unusableDatabaseStopsTheStartUntouched()
    {
        QFETCH(QString, fault);
        QFETCH(QString, shown);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        {
            DBService service(dir.path());
            service.run();
            // Enough rows for the tables to span many pages.
            QSqlQuery query(service.database());
            // Each comment is 64 random bytes in hex, so 128 characters; 3000 of them make 384000
            // bytes, or more than 90 pages of 4096. The middle of the file then lies well away
            // from the header.
            QVERIFY(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                              " INSERT INTO `order` (uuid, shift_uuid, comment) SELECT 'o' || i, 's1',"
                                              " hex(randomblob(64)) FROM n")));
            if (fault.endsWith(QLatin1String("Rollback")))
                QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        }
        PointDbFixture::releaseDefaultConnection();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("point.db"));
        // Closing the last connection moves the write-ahead log into the main file. Were anything
        // left in the log, the damaged page could be covered by a newer copy and the checksum
        // would not describe the whole database.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")) || QFileInfo(path + QStringLiteral("-wal")).size() == 0);
        shown.replace(QStringLiteral("<file>"), QDir::toNativeSeparators(path))
            .replace(QStringLiteral("<folder>"), QDir::toNativeSeparators(dir.path()));

        QFile file(path);
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // A folder needs its execute bits to be entered. Without them the file could not be
        // reached at all, which is another fault than a folder closed for writing.
        const QFileDevice::Permissions folderReadOnly = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup
            | QFileDevice::ExeOther;
        const QFileDevice::Permissions folderModes = QFile::permissions(dir.path());
        // The write permission must be back before the temporary folder is removed. The guard is
        // declared after the folder object and so runs before its destructor, also when a check or
        // a skip leaves the test early.
        const auto restoreModes = qScopeGuard([&] {
            QFile::setPermissions(dir.path(), folderModes);
            QFile::setPermissions(path, readOnly | QFileDevice::WriteOwner);
        });
        if (fault.startsWith(QLatin1String("damaged")) || fault == QLatin1String("header")) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 page = 4096;
            // Integer division rounds down to a whole page: a file of 101 pages gives 101 / 2 = 50
            // and so offset 204800. The header case starts at 0 and covers the 100 bytes of the
            // SQLite file header.
            QVERIFY(file.seek(fault == QLatin1String("header") ? 0 : (file.size() / page / 2) * page));
            file.write(QByteArray(fault == QLatin1String("header") ? 100 : page, char(0xA5)));
            file.close();
        }
        // Done before the folder is closed for writing, because removing a file needs write
        // permission on its folder.
        if (fault == QLatin1String("readOnlyFolderEmpty"))
            QVERIFY(QFile::remove(path));
        if (fault == QLatin1String("readOnlyFile") || fault == QLatin1String("readOnlyBoth"))
            QVERIFY(file.setPermissions(readOnly));
        // The prefix covers all the faults that close just the folder; readOnlyBoth does not begin
        // with it and is named separately.
        if (fault.startsWith(QLatin1String("readOnlyFolder")) || fault == QLatin1String("readOnlyBoth"))
            QVERIFY(QFile::setPermissions(dir.path(), folderReadOnly));

        // Another program's connection holding the file, as a second terminal or a technician's tool would.
        sqlite3 *holder = nullptr;
        // Closing rolls back the open transaction, so the held row does not reach the file. For
        // the faults without a lock the pointer is still null, which sqlite3_close() accepts.
        const auto releaseHolder = qScopeGuard([&holder] { sqlite3_close(holder); });
        if (fault.endsWith(QLatin1String("Lock"))) {
            QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            // BEGIN IMMEDIATE takes the write lock and leaves readers alone. In write-ahead
            // logging BEGIN EXCLUSIVE would do no more than that, so the locking mode has to be
            // set as well to shut out readers.
            const QByteArray hold = fault == QLatin1String("writeLock")
                ? "BEGIN IMMEDIATE; INSERT INTO hall (name) VALUES ('held');"
                : "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO hall (name) VALUES ('held');";
            QCOMPARE(sqlite3_exec(holder, hold.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }

        // Covers the main file only. A file that cannot be read gives an empty result, so for the
        // folder without a database two empty values are compared and the existence check at the
        // end decides.
        const auto checksum = [&path] {
            QFile read(path);
            return read.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(read.readAll(), QCryptographicHash::Sha256)
                                                  : QByteArray();
        };
        const QByteArray before = checksum();
        QStringList critical;
        setLogSink([&critical](const QString &text, const QString &, const QString &, int, int level) {
            if (level == LogLevel::Critical)
                critical.append(text);
        });
        const auto restoreLog = qScopeGuard([] { setLogSink({}); });
        LockWaits::reset();
        QString message;
        QString description;
        {
            // As an ordinary user: the superuser would write the read-only file and folder anyway.
            TestSupport::FileModesHold modes;
            // Applies only to the read-only rows. Damage and locks act on every user alike, so
            // those rows run even where file modes have no effect.
            if (!modes.holds() && fault.startsWith(QLatin1String("readOnly")))
                QSKIP("file modes cannot be made to hold for this user");
            DBService service(dir.path());
            // A start that succeeds leaves both texts empty and no report, and the count below
            // then fails. An exception of another type is not caught, as only AppException is an
            // accepted refusal.
            try {
                service.run();
            } catch (const AppException &refused) {
                message = refused.message();
                description = refused.description();
            }
        }
        PointDbFixture::releaseDefaultConnection();
        QCOMPARE(m_reported.size(), 1);
        // Only the beginning is compared, because a damaged database adds the detail found by
        // SQLite after the colon.
        QVERIFY2(m_reported.first().startsWith(shown), qPrintable(m_reported.first()));
        // The refusal names its reason in the log of the start, never an unknown error.
        QCOMPARE(message, m_reported.first());
        QVERIFY2(!description.isEmpty(), qPrintable(message));
        const QString records = critical.join(u'\n');
        QVERIFY2(records.contains(QStringLiteral("[DB] op=startCheck status=refused reason=%1 ").arg(reason)),
                 qPrintable(records));
        // The connections have a busy timeout of 5000 ms, so a start that merely ran into the lock
        // would sleep and be counted. Zero means the lock was recognised without waiting.
        QCOMPARE(LockWaits::count(), 0);
        // Equal bytes include the header, where switching the journal mode would have left its
        // mark.
        QCOMPARE(checksum(), before);
        // A refused start in an empty folder must not create the file either; in all other rows it
        // has to be still there.
        QCOMPARE(QFile::exists(path), fault != QLatin1String("readOnlyFolderEmpty"));
    }

    // A database by name: a file of its own beside the point database, brought to the schema the
    // same way; the point database is not touched.
    void namedDatabaseIsAFileOfItsOwn()
    {
        QTemporaryDir home;
        // qgetenv() returns an empty array both for an unset and for an empty variable, so the
        // guard below unsets it in either case.
        const QByteArray previousHome = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&previousHome] {
            if (previousHome.isEmpty())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", previousHome);
        });
        // Must come before the service is constructed, as path() is expected inside this folder.
        TestSupport::useDataHome(home.path());
        const QString pointDb = TestSupport::pointDbPath(home.path());
        const QString named = QFileInfo(pointDb).path() + QStringLiteral("/archive.db");
        {
            // The second argument selects the constructor that takes a name; with a single string
            // the service takes it for a folder, as in the other tests.
            DBService service(QStringLiteral("archive"), nullptr);
            QCOMPARE(service.path(), named);
            service.run();
            QCOMPARE(scalar(service.database(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        }
        PointDbFixture::releaseDefaultConnection();
        // Counted through the file's path after the service has gone, which shows that the rows
        // are in this very file.
        QCOMPARE(TestSupport::countRows(named, QStringLiteral("migrations")), 56);
        QVERIFY(!QFile::exists(pointDb));
    }

    // Unlimited, the write-ahead log keeps the size of its largest burst: every connection that
    // writes the point database cuts it back to 4 MiB once checkpointed.
    void walSizeIsLimitedOnEveryConnection()
    {
        PointDbFixture fixture;
        QVERIFY(fixture.isValid());
        const qint64 limit = 4 * 1024 * 1024;
        // SQLite does not store this limit in the file; it belongs to the connection. One
        // connection having it therefore says nothing about another, and a worker's is asked as
        // well.
        QCOMPARE(scalar(fixture.database(), QStringLiteral("PRAGMA journal_size_limit")).toLongLong(), limit);
        qint64 onWorker = 0;
        // A thread of its own makes DbConnections open a connection there. The variable needs no
        // lock, since it is read only after wait() has returned.
        std::unique_ptr<QThread> thread(QThread::create([&onWorker] {
            onWorker = scalar(DbConnections::database(), QStringLiteral("PRAGMA journal_size_limit")).toLongLong();
        }));
        thread->start();
        thread->wait();
        QCOMPARE(onWorker, limit);
    }

    // Runs the same write twice, first with a page limit standing in for a full disk and then
    // without. The first must fail with a message about space and leave the connection machinery
    // fit for the second.
    void fullDiskIsToldAndPassesOnceSpaceIsBack()
    {
        PointDbFixture fixture;
        QVERIFY(fixture.isValid());
        // A table of its own, so that filling it touches none of the tables the service knows.
        QVERIFY(execAll(fixture.database(), {QStringLiteral("CREATE TABLE filler (x BLOB)")}));
        QStringList records;
        // All levels are kept here, because a successful checkpoint is among the expected records.
        // The worker appends while the main thread waits for it, so the two do not use the list at
        // once.
        setLogSink([&records](const QString &text, const QString &, const QString &, int, int) { records.append(text); });
        const auto restore = qScopeGuard([] { setLogSink({}); });

        // A write transaction on a worker's own connection, the disk "full" a few pages on.
        const auto write = [](bool limited) {
            QSqlDatabase db = DbConnections::database();
            QSqlQuery query(db);
            if (limited) {
                query.exec(QStringLiteral("PRAGMA page_count"));
                query.next();
                const int pages = query.value(0).toInt();
                // The limit is a number of pages and holds for this connection only. The 32 blobs
                // of 8192 bytes need 262144 bytes, or 64 pages of 4096, so four more pages are
                // used up after a few rows.
                query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 4));
            } else {
                query.exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
            }
            query.finish();
            try {
                // An exception leaves this scope before commit() is reached, and the guard then
                // has to undo the rows already inserted.
                TransactionGuard transaction(db);
                QSqlQuery insert(db);
                for (int i = 0; i < 32; ++i)
                    if (!insert.exec(QStringLiteral("INSERT INTO filler (x) VALUES (randomblob(8192))")))
                        throw DBException(insert.lastError());
                transaction.commit();
                return QString();
            } catch (const DBException &failure) {
                // Message and description travel as one string because the exception cannot leave
                // the thread. An empty string stands for success.
                return failure.message() + u'|' + failure.description();
            }
        };
        // Each write on a thread of its own: a pool may run the work on the waiting (GUI) thread.
        const auto onWorker = [&write](bool limited) {
            // Written on the worker through a reference and read after wait(), which is why the
            // thread has to be finished before returning.
            QString answer;
            std::unique_ptr<QThread> thread(QThread::create([&] { answer = write(limited); }));
            thread->start();
            thread->wait();
            return answer;
        };
        QCOMPARE(onWorker(true).section(u'|', 0, 0), QStringLiteral("Недостаточно места для базы данных"));
        const QString log = records.join(u'\n');
        // SQLite may roll back by itself when the disk is full. A second rollback would then fail
        // with no transaction active, and the guard must not log that as an error.
        QVERIFY2(!log.contains(QStringLiteral("op=rollback status=error")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("op=checkpoint reason=diskFull status=ok")), qPrintable(log));
        // An empty answer means the commit went through, so the failed attempt left neither a lock
        // nor an open transaction behind.
        QCOMPARE(onWorker(false), QString());
    }
};

// Creates a QCoreApplication, so the tests need no display, and the default reporter finds no
// widget application, which the test of the unopenable database relies on.
QTEST_GUILESS_MAIN(TestDbService)
#include "tst_dbservice.moc"

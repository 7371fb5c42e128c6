/*
 * Checks what SyncJournal::apply() does with batches of changes, depending on the source they come
 * from. Each test seeds a fresh database through JournalTestKit, applies one or more batches, and
 * then compares three things: the returned ApplyResult, the data tables, and the bookkeeping in
 * the sync table and the local-sync-position row of config. The last tests compare storage itself:
 * the same row is written in two ways and must land with the same SQL types and values. Tests with
 * a _data twin run once for each row that the twin adds.
 */
#include "journaltestkit.h"

#include "services/env/config/termianlconfig.h"
#include "services/syncdb/local/syncmessages.h"
#include "services/syncdb/local/journalsql.h"
#include "shared/sql/dbconnections.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace LocalSync;

namespace {

const int kOwnUser = 7;

QJsonObject order(const QString &uuid, const QJsonObject &more = {})
{
    // Members of more replace the defaults, since insert() overwrites a key that is already there.
    QJsonObject body{{"uuid", uuid}, {"shift_uuid", "s1"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

// An empty string means that config holds no position row, which is how the tests see that the
// journal dropped its position.
QString storedPosition()
{
    return JournalTestKit::scalar("SELECT value FROM config WHERE key = 'local-sync-position'").toString();
}

// The condition goes into the SQL as it stands; the default "1" is true for every row and so
// counts the whole journal.
int syncRows(const QString &where = QStringLiteral("1"))
{
    return JournalTestKit::scalar(QStringLiteral("SELECT COUNT(*) FROM sync WHERE %1").arg(where)).toInt();
}

// A missing row, a NULL and an empty text all come back as an empty string. To learn whether an
// order exists, the tests therefore ask for its uuid column.
QString orderColumn(const QString &uuid, const QString &column)
{
    return JournalTestKit::scalar(QStringLiteral("SELECT `%1` FROM `order` WHERE uuid = ?").arg(column), {uuid}).toString();
}

// Every row of the table with every column's stored type, value and bytes.
QStringList storedRows(const QString &table)
{
    QStringList columns;
    QSqlQuery info(QSqlDatabase::database());
    info.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    while (info.next()) {
        const QString column = QStringLiteral("`%1`").arg(info.value(0).toString());
        // typeof tells 12 from '12', and hex shows bytes after an embedded NUL, where quote stops.
        // None of the three gives NULL for a NULL column, so one NULL cannot blank the whole
        // joined line.
        columns << QStringLiteral("typeof(%1) || ' ' || quote(%1) || ' ' || hex(%1)").arg(column);
    }
    QStringList rows;
    QSqlQuery query(QSqlDatabase::database());
    // A fixed row order makes two lists comparable element by element.
    query.exec(QStringLiteral("SELECT %1 FROM `%2` ORDER BY rowid").arg(columns.join(QStringLiteral(" || ' | ' || ")), table));
    while (query.next())
        rows << query.value(0).toString();
    return rows;
}

// A row of an order as a hub might write it: some of its columns in a random order, with values of
// every kind and written in the ways JSON allows, now and then with white space or an unknown key.
QByteArray randomOrderRow(QRandomGenerator &random)
{
    static const QList<QByteArray> columns{"shift_uuid", "table_uuid", "number", "status", "comment", "client_uuid",
                                           "number_guests", "discount_id", "discount_base_sum", "is_paid", "created_at",
                                           "updated_at", "closed_at", "not_a_column"};
    // Pieces of a text as JSON writes it: escapes of every kind, raw UTF-8 and control characters.
    static const QList<QByteArray> pieces{"a", "Стол", R"(\")", R"(\\)", R"(\/)", R"(\n)", R"(\t)", R"(\u00e9)",
                                          R"(\u20ac)", R"(\u0000)", R"(\u001f)", "\xf0\x9f\x8d\xbd", "\x01", " ", "'",
                                          R"(\ud83c\udf7d)", R"(\b\f\r)", "0", R"(\uffff\ufffe)", "\xef\xbf\xbf"};
    // These stand on both sides of the limits where readers differ: 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, 9223372036854775807 is the largest signed 64-bit integer, and
    // 12345678901234567890 fits no signed 64-bit integer.
    static const QList<QByteArray> numbers{"0", "-0", "7", "-12", "2.5", "-0.0", "1.000", "0.1", "123456789.123456789",
                                           "8999999999999999", "9000000000000000", "9007199254740993",
                                           "9223372036854775807", "-9223372036854775808", "12345678901234567890",
                                           "1e3", "2E-2", "1.5e300", "0.000001"};
    // The key is the same in every generated row, so the row meets the stored 'o-text' order
    // whenever the test puts one there first.
    QList<QByteArray> members{R"("uuid":"o-text")"};
    for (const QByteArray &column : columns) {
        // Leaves out about a third of the columns, so that defaults and, in a merge, untouched old
        // values are covered too.
        if (random.bounded(3) == 0)
            continue;
        QByteArray value;
        // Of six equal chances one gives null, one a flag, two a number and two a text. The kind
        // ignores the column, so numbers reach text columns and texts reach number columns.
        switch (random.bounded(6)) {
        case 0: value = "null"; break;
        case 1: value = random.bounded(2) ? "true" : "false"; break;
        case 2:
        case 3: value = numbers.at(random.bounded(numbers.size())); break;
        default:
            value = "\"";
            // Joins zero to four pieces; zero leaves the empty text.
            for (int i = random.bounded(5); i > 0; --i)
                value += pieces.at(random.bounded(pieces.size()));
            value += '"';
        }
        const QByteArray space = random.bounded(8) == 0 ? " \n" : "";
        members.append('"' + column + '"' + space + ':' + space + value);
    }
    // After the shuffle the uuid may stand anywhere, so a reader cannot count on seeing the key
    // first.
    std::shuffle(members.begin(), members.end(), random);
    return '{' + members.join(',') + '}';
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after every data row,
// so no row sees what another one stored. A new test must be declared among these slots to be run,
// and its data function must bear the same name with _data added.
class TestJournalApply : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void positionCheck_data();
    void positionCheck();
    void ownChangeComesBack();
    void changesWithoutUsableKey();
    void pushRecordedOnce();
    void orderGivenGuard_data();
    void orderGivenGuard();
    void orderMovedOntoARemovedTable_data();
    void orderMovedOntoARemovedTable();
    void failedPushLeavesNothing();
    void failedHubChangeAsksForSnapshot_data();
    void failedHubChangeAsksForSnapshot();
    void failedChangeInALargeBatch_data();
    void failedChangeInALargeBatch();
    void cloudChangesRecordedForUpload();
    void generalShiftFlags();
    void newRowsStoredAsAQueryStoresThem_data();
    void newRowsStoredAsAQueryStoresThem();
    void snapshotRowTextStoredAsItsObject_data();
    void snapshotRowTextStoredAsItsObject();
    void idsPastTheDoublesLandAsTheyAre_data();
    void idsPastTheDoublesLandAsTheyAre();

private:
    std::unique_ptr<JournalTestKit> m_kit;
};

void TestJournalApply::init()
{
    m_kit = std::make_unique<JournalTestKit>();
    // A failed check in init() makes Qt Test skip the test function, so no test works on a
    // database that did not open.
    QVERIFY(m_kit->isValid());
    TermianlConfig terminal;
    terminal.user_id = kOwnUser;
    m_kit->env->terminalConfig.set(terminal);
}

void TestJournalApply::cleanup()
{
    // Runs after a failed test as well; destroying the kit waits for the thread pool before the
    // next kit is built.
    m_kit.reset();
}

// Each row starts from epoch e1 at 10. afterSeq names the last change the sender takes as already
// applied, and toSeq is the position to store once the batch is in.
void TestJournalApply::positionCheck_data()
{
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<qint64>("afterSeq");
    QTest::addColumn<qint64>("toSeq");
    QTest::addColumn<bool>("stale");
    QTest::addColumn<QString>("position");
    const QString stored = R"({"epoch":"e1","seq":10})";
    QTest::newRow("continues the stored position") << "e1" << qint64(10) << qint64(20) << false
                                                    << R"({"epoch":"e1","seq":20})";
    QTest::newRow("overlaps what was applied") << "e1" << qint64(8) << qint64(20) << false << R"({"epoch":"e1","seq":20})";
    // With 10 stored, a batch that follows 11 skips change 11. Accepting it would move the
    // position to 20 and the lost change would never be asked for again, so the batch is stale.
    // Following 8 is fine, since it only repeats 9 and 10.
    QTest::newRow("gap after the stored position") << "e1" << qint64(11) << qint64(20) << true << stored;
    QTest::newRow("another epoch") << "e2" << qint64(10) << qint64(20) << true << stored;
    QTest::newRow("no check, no position") << "" << qint64(-1) << qint64(-1) << false << stored;
    // With afterSeq -1 nothing is compared, so even a foreign epoch is accepted and its position
    // replaces the stored one.
    QTest::newRow("snapshot stores its position") << "e3" << qint64(-1) << qint64(50) << false
                                                  << R"({"epoch":"e3","seq":50})";
}

void TestJournalApply::positionCheck()
{
    QFETCH(QString, epoch);
    QFETCH(qint64, afterSeq);
    QFETCH(qint64, toSeq);
    QFETCH(bool, stale);
    QFETCH(QString, position);

    JournalTestKit::exec(R"(INSERT INTO config (key, value) VALUES ('local-sync-position', '{"epoch":"e1","seq":10}'))");
    const ApplyResult result = m_kit->apply({JournalTestKit::change("order", order("o1"), "c1", "wt-a", 11)},
                                            Source::HubFeed, {epoch, toSeq}, afterSeq);
    QCOMPARE(result.stale, stale);
    // A stale batch must write nothing at all: the order is missing exactly when the result is
    // stale.
    QCOMPARE(orderColumn("o1", "uuid").isEmpty(), stale);
    QCOMPARE(storedPosition(), position);
    // What position() returns must agree with the row in config, both after a move and after a
    // refusal that left it alone.
    const JournalPosition read = m_kit->journal->position();
    QCOMPARE(QString(R"({"epoch":"%1","seq":%2})").arg(read.epoch).arg(read.seq), position);
}

void TestJournalApply::ownChangeComesBack()
{
    // Writes only the journal row and no order. A later order row can thus only come from apply(),
    // which is what makes the checks below telling.
    JournalTestKit::ownChange("mine", "order", "o1", order("o1", {{"comment", "mine"}}));
    const QList<Change> echo{JournalTestKit::change("order", order("o1", {{"comment", "mine"}}), "mine", "wt-me", 42)};

    // The feed recognises the change by its uuid 'mine'. It does not apply the body again; it
    // notes the hub's number 42 on the journal row and reports the change as confirmed.
    ApplyResult result = m_kit->apply(echo, Source::HubFeed);
    QCOMPARE(result.confirmed, QStringList{"mine"});
    QVERIFY(result.changedTables.isEmpty());
    QCOMPARE(JournalTestKit::scalar("SELECT master_seq FROM sync WHERE uuid = 'mine'").toInt(), 42);
    QVERIFY(orderColumn("o1", "uuid").isEmpty());
    // With master_seq set, the change no longer counts among those still waiting for the hub.
    QVERIFY(JournalTestKit::await(m_kit->journal->unconfirmed(500)).isEmpty());

    // In a snapshot the same change is only a row.
    result = m_kit->apply(echo, Source::HubSnapshot);
    QVERIFY(result.confirmed.isEmpty());
    QCOMPARE(orderColumn("o1", "comment"), QStringLiteral("mine"));
}

void TestJournalApply::changesWithoutUsableKey()
{
    // The row has both keys, id 5 and uuid 'm5', so the last change below can reach it through the
    // uuid alone.
    JournalTestKit::exec("INSERT INTO menu (id, uuid, name, price, is_bulk, is_active, is_free_price, sort_position,"
                         " created_at, updated_at) VALUES (5, 'm5', 'Tea', 100, 0, 1, 0, 1, 0, 0)");
    const QList<Change> changes{
        JournalTestKit::change("no_such_table", {{"uuid", "x"}}, "unknown"),
        JournalTestKit::change("order", {{"comment", "no key"}}, "nokey"),
        JournalTestKit::change("menu", {{"uuid", "m-none"}, {"name", "Nothing"}}, "nomenu"),
        // The menu's key is its id: a change that names only the uuid finds the row by it.
        JournalTestKit::change("menu", {{"uuid", "m5"}, {"name", "Green tea"}}, "byuuid"),
    };
    ApplyResult result = m_kit->apply(changes, Source::PeerPush);
    // Three reasons for refusal, reported in batch order: a table that does not exist, a body
    // without a key, and a menu uuid that matches no row. The fourth change still goes in, so a
    // refusal does not stop the batch.
    QCOMPARE(result.rejected, (QStringList{"unknown", "nokey", "nomenu"}));
    QCOMPARE(JournalTestKit::scalar("SELECT name FROM menu WHERE id = 5").toString(), QStringLiteral("Green tea"));

    // The same unusable changes from the hub are not listed as rejected; that list is checked for
    // content only where a terminal pushed.
    result = m_kit->apply(changes, Source::HubFeed);
    QVERIFY(result.rejected.isEmpty());
}

// A terminal may send a push again, and the journal must know it by its uuid. The second pass is
// neither recorded nor rejected, and the order stays as it is.
void TestJournalApply::pushRecordedOnce()
{
    const QList<Change> push{JournalTestKit::change("order", order("o1", {{"comment", "first"}}), "p1", "wt-a")};
    ApplyResult result = m_kit->apply(push, Source::PeerPush);
    QCOMPARE(result.recordedIds.size(), 1);
    QCOMPARE(JournalTestKit::scalar("SELECT origin FROM sync WHERE uuid = 'p1'").toString(), QStringLiteral("wt-a"));

    // This edit makes a second application visible: were p1 applied again, the comment would fall
    // back to 'first'.
    JournalTestKit::exec("UPDATE `order` SET comment = 'changed here' WHERE uuid = 'o1'");
    result = m_kit->apply(push, Source::PeerPush);
    QVERIFY(result.recordedIds.isEmpty());
    QVERIFY(result.rejected.isEmpty());
    QCOMPARE(orderColumn("o1", "comment"), QStringLiteral("changed here"));
    QCOMPARE(syncRows(), 1);
}

void TestJournalApply::orderGivenGuard_data()
{
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("comment");
    // Without the status only the key and the update stamps are left, so there is nothing worth a
    // journal row and the order keeps its old comment.
    QTest::newRow("only the status goes back")
        << QJsonObject{{"uuid", "o1"}, {"status", "packaged"}, {"updated_at", "x"}, {"updated_by", 3}} << false
                                               << "kept";
    // Here shift_uuid and comment remain once the status is dropped, so the change is still
    // applied and recorded.
    QTest::newRow("status dropped, the rest applied")
        << order("o1", {{"status", "packaged"}, {"comment", "new"}}) << true << "new";
}

void TestJournalApply::orderGivenGuard()
{
    QFETCH(QJsonObject, body);
    QFETCH(bool, recorded);
    QFETCH(QString, comment);

    // An order already 'given' must not go back to 'packaged', whatever else the push carries.
    JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, status, comment) VALUES ('o1', 's1', 'given', 'kept')");
    const ApplyResult result = m_kit->apply({JournalTestKit::change("order", body, "p1", "wt-a")}, Source::PeerPush);

    QCOMPARE(orderColumn("o1", "status"), QStringLiteral("given"));
    QCOMPARE(orderColumn("o1", "comment"), comment);
    QCOMPARE(syncRows(), recorded ? 1 : 0);
    if (recorded) {
        // The journal must hold the trimmed body. With the status left in it, whoever receives the
        // recorded change would be told to set the order back.
        const QJsonObject stored =
            QJsonDocument::fromJson(JournalTestKit::scalar("SELECT body FROM sync").toByteArray()).object();
        QVERIFY(!stored.contains("status"));
        QCOMPARE(stored.value("comment").toString(), QStringLiteral("new"));
    }
    // Either way the pushing terminal is told, so it fetches the order as the hub keeps it.
    QCOMPARE(result.rejected, QStringList{"p1"});
}

void TestJournalApply::orderMovedOntoARemovedTable_data()
{
    QTest::addColumn<QString>("storedAt");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("rejected");
    // Besides the key and the stamps this body holds only the table, so dropping the table leaves
    // nothing to record.
    const QJsonObject moved{{"uuid", "o1"}, {"table_uuid", "t-removed"}, {"updated_at", "x"}, {"updated_by", 3}};
    QJsonObject movedWithComment = moved;
    movedWithComment.insert("comment", "new");
    QTest::newRow("only the table, onto a removed one") << "t1" << moved << "t1" << "kept" << false << true;
    QTest::newRow("the table dropped, the rest applied") << "t1" << movedWithComment << "t1" << "new" << true << true;
    QJsonObject toLive = movedWithComment;
    toLive.insert("table_uuid", "t-live");
    QTest::newRow("onto a table the point has") << "t1" << toLive << "t-live" << "new" << true << false;
    // The order stands at the removed table already, so the push does not move it there: the table
    // stays in the body and nothing is rejected.
    QTest::newRow("already at the removed table") << "t-removed" << movedWithComment << "t-removed" << "new" << true
                                                  << false;
    // The empty storedAt means that no order exists yet. There is no earlier table to keep, so the
    // new order is taken with the removed one.
    QTest::newRow("a new order made at a removed table")
        << QString() << order("o1", {{"table_uuid", "t-removed"}, {"comment", "new"}}) << "t-removed" << "new" << true
        << false;
}

// The pushing terminal chose the table from a list older than the point's removal of it: the order
// stays where the hub holds it, and the terminal is told, so it fetches the order back.
void TestJournalApply::orderMovedOntoARemovedTable()
{
    QFETCH(QString, storedAt);
    QFETCH(QJsonObject, body);
    QFETCH(QString, table);
    QFETCH(QString, comment);
    QFETCH(bool, recorded);
    QFETCH(bool, rejected);

    // The three tables differ in what matters only by deleted_at: a value there marks t-removed as
    // gone, while its row stays in place.
    JournalTestKit::exec("INSERT INTO `table` (id, uuid, name, x, y, width, height, shape, max_guests, deleted_at) VALUES"
                         " (1, 't1', 'Стол 1', 0, 0, 1, 1, 'rect', 4, NULL),"
                         " (2, 't-live', 'Стол 2', 0, 0, 1, 1, 'rect', 4, NULL),"
                         " (3, 't-removed', 'Стол 3', 0, 0, 1, 1, 'rect', 4, '2026-01-01T00:00:00.000Z')");
    if (!storedAt.isEmpty())
        JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, table_uuid, comment) VALUES ('o1', 's1', ?, 'kept')",
                             {storedAt});
    const ApplyResult result = m_kit->apply({JournalTestKit::change("order", body, "p1", "wt-a")}, Source::PeerPush);

    QCOMPARE(orderColumn("o1", "table_uuid"), table);
    QCOMPARE(orderColumn("o1", "comment"), comment);
    QCOMPARE(syncRows(), recorded ? 1 : 0);
    if (recorded) {
        const QJsonObject stored =
            QJsonDocument::fromJson(JournalTestKit::scalar("SELECT body FROM sync").toByteArray()).object();
        // A rejected move is recorded without table_uuid, which reads as an empty string here; an
        // accepted one is recorded with the table the order ends up at.
        QCOMPARE(stored.value("table_uuid").toString(), rejected ? QString() : table);
    }
    // Being rejected does not exclude being recorded: in the row 'the table dropped, the rest
    // applied' the push is both.
    QCOMPARE(result.rejected, rejected ? QStringList{"p1"} : QStringList());
}

// A change that fails must leave neither its data nor its journal row behind, while the next
// change in the same push goes through as usual.
void TestJournalApply::failedPushLeavesNothing()
{
    JournalTestKit::exec("INSERT INTO kkt (uuid, terminal_user_id, type, name, deleted_at)"
                         " VALUES ('k1', 3, 'atol', 'Main', '2026-01-01T00:00:00.000Z')");
    // The first change tries to clear deleted_at on a row that is marked as deleted; the second
    // has nothing to do with it.
    const QList<Change> push{
        JournalTestKit::change("kkt", {{"uuid", "k1"}, {"deleted_at", QJsonValue::Null}}, "revive", "wt-a"),
        JournalTestKit::change("order", order("o1"), "fine", "wt-a"),
    };
    const ApplyResult result = m_kit->apply(push, Source::PeerPush);
    QCOMPARE(result.rejected, QStringList{"revive"});
    // The single id belongs to 'fine'; 'revive' gets none.
    QCOMPARE(result.recordedIds.size(), 1);
    // Still set, so the refused change did not touch the row.
    QVERIFY(!JournalTestKit::scalar("SELECT deleted_at FROM kkt WHERE uuid = 'k1'").isNull());
    QCOMPARE(syncRows("uuid = 'revive'"), 0);
    QCOMPARE(orderColumn("o1", "uuid"), QStringLiteral("o1"));
}

void TestJournalApply::failedHubChangeAsksForSnapshot_data()
{
    QTest::addColumn<int>("source");
    QTest::newRow("feed") << int(Source::HubFeed);
    QTest::newRow("snapshot") << int(Source::HubSnapshot);
}

// When one change from the hub cannot be written, the others stay applied, but the journal gives
// up its position. Storing 13 would claim that change 12 is in place as well, and it would never
// come again.
void TestJournalApply::failedHubChangeAsksForSnapshot()
{
    QFETCH(int, source);

    JournalTestKit::exec(R"(INSERT INTO config (key, value) VALUES ('local-sync-position', '{"epoch":"e1","seq":10}'))");
    // A task row without its required columns cannot be inserted.
    const QList<Change> batch{
        JournalTestKit::change("order", order("o1"), "c11", "wt-a", 11),
        JournalTestKit::change("printer_task", {{"uuid", "t1"}}, "c12", "wt-a", 12),
        JournalTestKit::change("order", order("o2"), "c13", "wt-a", 13),
    };
    // The feed says that it follows 10, which matches the stored position; a snapshot passes -1
    // and is not compared. Either way the batch itself is not stale.
    const ApplyResult result = m_kit->apply(batch, Source(source), {"e1", 13}, source == int(Source::HubFeed) ? 10 : -1);
    QVERIFY(!result.stale);
    QCOMPARE(orderColumn("o1", "uuid"), QStringLiteral("o1"));
    QCOMPARE(orderColumn("o2", "uuid"), QStringLiteral("o2"));
    QVERIFY(JournalTestKit::scalar("SELECT uuid FROM printer_task").isNull());

    // The position is gone: the next feed batch is stale and the next hello asks for a snapshot.
    QVERIFY(storedPosition().isEmpty());
    QVERIFY(m_kit->journal->position().epoch.isEmpty());
    // This batch follows 13, just where the last one ended. It would be accepted had that position
    // been stored, so stale shows that it was not.
    const ApplyResult next = m_kit->apply({JournalTestKit::change("order", order("o3"), "c14", "wt-a", 14)},
                                          Source::HubFeed, {"e1", 14}, 13);
    QVERIFY(next.stale);
}

void TestJournalApply::failedChangeInALargeBatch_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("asText");
    QTest::newRow("push") << int(Source::PeerPush) << false;
    QTest::newRow("feed") << int(Source::HubFeed) << false;
    QTest::newRow("snapshot") << int(Source::HubSnapshot) << false;
    // Only the snapshot is also run with rows as text, in bodyText instead of body.
    QTest::newRow("snapshot, rows as text") << int(Source::HubSnapshot) << true;
    QTest::newRow("cloud update") << int(Source::CloudUpdate) << false;
}

// Changes of a large batch are written together in slices; one bad change in a slice must still cost
// only itself: its neighbours before and after it are applied once, with their journal rows once.
void TestJournalApply::failedChangeInALargeBatch()
{
    QFETCH(int, source);
    QFETCH(bool, asText);
    const Source from = Source(source);
    // The bad change at 700 and the terminal's own change at 650 both lie well inside the batch,
    // with many good changes on either side.
    constexpr int kChanges = 1200;
    constexpr int kBad = 700;
    constexpr int kOwn = 650;

    JournalTestKit::exec(R"(INSERT INTO config (key, value) VALUES ('local-sync-position', '{"epoch":"e1","seq":10}'))");
    JournalTestKit::ownChange("own-1", "order", "mine", order("mine"));
    QList<Change> batch;
    // A task row without its required columns cannot be inserted; nor can an item without its receipt,
    // whose row the text goes in from.
    const QString badTable = asText ? QStringLiteral("receipt_item") : QStringLiteral("printer_task");
    // Change i has the number 11 + i, so the last one has 11 + 1199 = 1210, equal to the end
    // position 10 + kChanges passed below.
    for (int i = 0; i < kChanges; ++i) {
        const QString uuid = QStringLiteral("c%1").arg(i);
        if (i == kBad)
            batch << JournalTestKit::change(badTable, {{"uuid", "t1"}}, uuid, "wt-a", 11 + i);
        else if (i == kOwn && from == Source::HubFeed)
            batch << JournalTestKit::change("order", order("mine"), "own-1", "wt-me", 11 + i);
        else
            batch << JournalTestKit::change("order", order(QStringLiteral("o%1").arg(i)), uuid, "wt-a", 11 + i);
        // std::exchange takes the object out and leaves an empty body, so the row reaches the
        // journal as text alone.
        if (asText)
            batch.last().bodyText = QJsonDocument(std::exchange(batch.last().body, {})).toJson(QJsonDocument::Compact);
    }
    const bool hub = from == Source::HubFeed || from == Source::HubSnapshot;
    // Only hub batches carry a position, and only the feed says what it follows; the other sources
    // pass the values that mean no check.
    const ApplyResult result = m_kit->apply(batch, from, hub ? JournalPosition{"e1", 10 + kChanges} : JournalPosition{QString(), -1},
                                            from == Source::HubFeed ? 10 : -1);

    // 1200 changes less the bad one make 1199. In the feed the terminal's own change is confirmed
    // and not applied, which leaves 1198.
    const int applied = kChanges - 1 - (from == Source::HubFeed ? 1 : 0);
    // The pattern counts o0, o1 and so on but not the order 'mine', which belongs to the
    // terminal's own change.
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM `order` WHERE uuid LIKE 'o%'").toInt(), applied);
    // The direct neighbours of the bad change at 700 are the ones most at risk when its slice is
    // undone and written again.
    QCOMPARE(orderColumn("o699", "uuid"), QStringLiteral("o699"));
    QCOMPARE(orderColumn("o701", "uuid"), QStringLiteral("o701"));
    QVERIFY(JournalTestKit::scalar(QStringLiteral("SELECT uuid FROM %1").arg(badTable)).isNull());
    QCOMPARE(syncRows(QStringLiteral("name = '%1'").arg(badTable)), 0);
    QCOMPARE(result.changedTables, QSet<QString>{"order"});

    // A set drops duplicates, so equal sizes prove that no journal row is reported twice.
    const QSet<qint64> recorded(result.recordedIds.begin(), result.recordedIds.end());
    QCOMPARE(recorded.size(), result.recordedIds.size());
    switch (from) {
    case Source::PeerPush:
        QCOMPARE(result.rejected, QStringList{QStringLiteral("c%1").arg(kBad)});
        QCOMPARE(result.recordedIds.size(), applied);
        QCOMPARE(syncRows("origin = 'wt-a'"), applied);
        break;
    // The changes carry 'wt-a', yet those from the cloud are journaled under the origin 'backend'.
    // The failed one is left out without being listed as rejected.
    case Source::CloudUpdate:
        QVERIFY(result.rejected.isEmpty());
        QCOMPARE(result.recordedIds.size(), applied);
        QCOMPARE(syncRows("origin = 'backend'"), applied);
        break;
    // Hub changes are not journaled again, so the one row in sync is the seeded own-1. The
    // position is dropped because of the failed change.
    default:
        QVERIFY(result.recordedIds.isEmpty());
        QCOMPARE(syncRows(), 1);
        QVERIFY(storedPosition().isEmpty());
        break;
    }
    if (from == Source::HubFeed) {
        QCOMPARE(result.confirmed, QStringList{"own-1"});
        // The own change stood at index 650, so its number is 11 + 650 = 661.
        QCOMPARE(JournalTestKit::scalar("SELECT master_seq FROM sync WHERE uuid = 'own-1'").toLongLong(), qint64(11 + kOwn));
    }
}

void TestJournalApply::cloudChangesRecordedForUpload()
{
    // The order is new here, and CloudInitial stores it without a journal row. Under CloudUpdate
    // new orders are recorded, as failedChangeInALargeBatch counts.
    ApplyResult result = m_kit->apply({JournalTestKit::change("order", order("o1", {{"comment", "a"}}))},
                                      Source::CloudInitial);
    QVERIFY(result.recordedIds.isEmpty());
    QCOMPARE(orderColumn("o1", "comment"), QStringLiteral("a"));

    result = m_kit->apply({JournalTestKit::change("order", order("o1", {{"comment", "b"}, {"updated_at", "t2"}}))},
                          Source::CloudInitial);
    QCOMPARE(result.recordedIds.size(), 1);
    const QJsonObject difference =
        QJsonDocument::fromJson(JournalTestKit::scalar("SELECT body FROM sync WHERE origin = 'backend'").toByteArray())
            .object();
    // Only the difference is journaled: the comment went from a to b and updated_at is new, while
    // shift_uuid is still s1 and stays out. The uuid is kept so that the row can be found.
    QCOMPARE(difference, (QJsonObject{{"comment", "b"}, {"uuid", "o1"}, {"updated_at", "t2"}}));
    QCOMPARE(JournalTestKit::scalar("SELECT is_sync FROM sync WHERE origin = 'backend'").toInt(), 1);

    // A key of this terminal alone is applied but never journaled for the other terminals.
    result = m_kit->apply({JournalTestKit::change("config", {{"key", "terminal"}, {"value", "{}"}}),
                           JournalTestKit::change("config", {{"key", "point"}, {"value", "{}"}})},
                          Source::CloudUpdate);
    // Both keys are applied, but just one is recorded. For config the key column takes the place
    // of the uuid, so it appears as entity_uuid.
    QCOMPARE(result.recordedIds.size(), 1);
    QCOMPARE(syncRows("entity_uuid = 'point'"), 1);
    QCOMPARE(syncRows("entity_uuid = 'terminal'"), 0);
}

// The result reports the opening and the closing of a general shift separately from the plain fact
// that a shift changed. Opening is reported only once lastUpdate is set; closing is reported even
// before that.
void TestJournalApply::generalShiftFlags()
{
    const QJsonObject open{{"uuid", "g1"}, {"type", "general"}, {"number", 1}, {"created_at", "2026-01-01T08:00:00.000Z"}};
    ApplyResult result = m_kit->apply({JournalTestKit::change("shift", open)}, Source::HubFeed);
    QVERIFY(result.shiftChanged);
    QVERIFY(!result.generalShiftOpened); // before the first download

    QJsonObject closed = open;
    closed.insert("closed_at", "2026-01-01T20:00:00.000Z");
    // The same shift g1 again, now with closed_at: going from open to closed is what raises the
    // flag.
    result = m_kit->apply({JournalTestKit::change("shift", closed)}, Source::HubFeed);
    QVERIFY(result.generalShiftClosed);

    // Any download time stands for a finished first download, after which a new open shift such as
    // g2 counts as opened.
    m_kit->env->lastUpdate.set(1);
    result = m_kit->apply({JournalTestKit::change("shift", QJsonObject{{"uuid", "g2"}, {"type", "general"}, {"number", 2},
                                                                      {"created_at", "2026-01-02T08:00:00.000Z"}})},
                          Source::HubFeed);
    QVERIFY(result.generalShiftOpened);
    QVERIFY(!result.generalShiftClosed);
}

// Gives the test a QCoreApplication without a GUI, whose event loop await() needs. The moc file is
// included because the Q_OBJECT class is defined in a .cpp file; the members defined below still
// belong to that class.
QTEST_GUILESS_MAIN(TestJournalApply)
#include "tst_journalapply.moc"

void TestJournalApply::newRowsStoredAsAQueryStoresThem_data()
{
    // These three sources are run because each of them can insert an order that is not there yet.
    QTest::addColumn<int>("source");
    QTest::newRow("snapshot") << int(Source::HubSnapshot);
    QTest::newRow("push") << int(Source::PeerPush);
    QTest::newRow("cloud") << int(Source::CloudInitial);
}

// A new row goes in bound straight on SQLite: every value must land with the type and text that binding
// the same value through a query gives (numbers whole and not, flags, empty and missing texts, texts
// out of the basic plane, objects as their text, numbers as text in a number column).
void TestJournalApply::newRowsStoredAsAQueryStoresThem()
{
    QFETCH(int, source);
    // Some values do not suit their column on purpose, such as 2.5 guests or the text "17" for
    // discount_id, so that SQLite's column affinity comes into play as well as the binding.
    const QJsonObject values{{"shift_uuid", ""},
                             {"table_uuid", QJsonValue::Null},
                             {"number", 12},
                             {"comment", QStringLiteral("Столик у окна \U0001F37D \"'\\")},
                             {"client_uuid", QJsonObject{{"a", 1}}},
                             {"is_paid", true},
                             {"is_closed", false},
                             {"number_guests", 2.5},
                             {"discount_id", "17"},
                             {"discount_base_sum", 1e300},
                             {"created_at", -3},
                             {"updated_at", 1767225600.0}};
    Change change = JournalTestKit::change("order", order("o-new", values), "c-new");
    change.origin = "someone-else";
    m_kit->apply({change}, Source(source));

    QStringList columns;
    QVariantList bound;
    // Names and values are collected in one pass, so both lists keep the same order and each
    // placeholder gets its own column's value.
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << QStringLiteral("`%1`").arg(it.key());
        bound << jsonToSqlValue(it.value());
    }
    QSqlQuery reference(DbConnections::database());
    // The key is written into the statement, and ', ?' is repeated once per column: twelve values
    // give twelve placeholders after 'o-ref'.
    QVERIFY(reference.prepare(QStringLiteral("INSERT INTO `order` (uuid, %1) VALUES ('o-ref'%2)")
                                  .arg(columns.join(", "), QString(", ?").repeated(columns.size()))));
    for (const QVariant &value : std::as_const(bound))
        reference.addBindValue(value);
    QVERIFY2(reference.exec(), qPrintable(reference.lastError().text()));

    for (const QString &column : columns) {
        // Comparing typeof as well as quote catches a value that was converted on the way, such as
        // an integer stored as a real.
        const QString sql = QStringLiteral("SELECT typeof(%1) || ' ' || quote(%1) FROM `order` WHERE uuid = ?").arg(column);
        QCOMPARE(JournalTestKit::scalar(sql, {"o-new"}).toString(), JournalTestKit::scalar(sql, {"o-ref"}).toString());
    }
}

void TestJournalApply::snapshotRowTextStoredAsItsObject_data()
{
    QTest::addColumn<QByteArray>("row");
    // With existing set, an order under the same key is stored first, so the row is merged into it
    // instead of inserted.
    QTest::addColumn<bool>("existing");

    const QByteArray plain = R"({"uuid":"o-text","shift_uuid":"s1","comment":"Стол 5","number":"12"})";
    QTest::newRow("plain") << plain << false;
    QTest::newRow("plain, over a row already there") << plain << true;
    QTest::newRow("escapes") << QByteArray(R"({"uuid":"o-text","comment":"\"\\\/\b\f\n\r\t\u00e9\u20ac\u0001"})") << false;
    QTest::newRow("an escaped NUL") << QByteArray(R"({"uuid":"o-text","comment":"a\u0000b","status":"\u0000"})") << false;
    QTest::newRow("controls and four-byte UTF-8 as they are")
        << QByteArray("{\"uuid\":\"o-text\",\"comment\":\"\x01\x7f\xf0\x9f\x8d\xbd\t\"}") << false;
    QTest::newRow("surrogate escapes") << QByteArray(R"({"uuid":"o-text","comment":"\ud83c\udf7d"})") << false;
    QTest::newRow("a lone surrogate escape") << QByteArray(R"({"uuid":"o-text","comment":"x\udc00y"})") << false;
    QTest::newRow("empty texts") << QByteArray(R"({"uuid":"o-text","comment":"","number":""})") << false;
    // Covers both ends of the signed 64-bit range and a number beyond it, 12345678901234567890,
    // along with -0 and 9007199254740993, which is 2^53 + 1.
    const QByteArray whole = R"({"uuid":"o-text","number_guests":2,"discount_id":9007199254740993,"discount_base_sum":-0,)"
                             R"("created_at":8999999999999999,"closed_at":9000000000000000,"updated_at":9223372036854775807,)"
                             R"("deleted_at":12345678901234567890,"discount_base_percent":-9223372036854775808})";
    QTest::newRow("whole numbers up to and past 64 bits") << whole << false;
    QTest::newRow("whole numbers, over a row already there") << whole << true;
    // Past 2^53 = 9007199254740992 doubles are 2 apart, so 9007199254740995 has no exact double.
    // -9223372036854775809 is one below the smallest 64-bit integer, and the values ending in .5
    // and .0 are large numbers written with a fraction.
    const QByteArray pastDoubles = R"({"uuid":"o-text","number_guests":9007199254740995,"discount_id":9007199254740993.5,)"
                                   R"("created_at":-9223372036854775809,"closed_at":9223372036854775807.0,)"
                                   R"("updated_at":9223372036854774809,"discount_base_percent":9007199254740992})";
    QTest::newRow("whole numbers past 2^53, some written with a fraction") << pastDoubles << false;
    QTest::newRow("whole numbers past 2^53, over a row already there") << pastDoubles << true;
    QTest::newRow("fractions") << QByteArray(R"({"uuid":"o-text","number_guests":2.5,"discount_base_percent":1.000,)"
                                             R"("discount_base_sum":-0.0,"created_at":0.1,"closed_at":123456789.123456789,)"
                                             R"("updated_at":-7.25,"number":0.000001})")
                               << false;
    QTest::newRow("exponents") << QByteArray(R"({"uuid":"o-text","number_guests":1e3,"created_at":2E-2,"closed_at":1.5e300})")
                               << false;
    QTest::newRow("flags and nulls") << QByteArray(R"({"uuid":"o-text","is_paid":true,"is_closed":false,"client_uuid":null,)"
                                                   R"("status":null})")
                                     << false;
    QTest::newRow("numbers in text columns, texts in number columns")
        << QByteArray(R"({"uuid":"o-text","comment":42,"number":7.5,"discount_id":"17","number_guests":"abc"})") << false;
    QTest::newRow("keys in any order, unknown keys, white space")
        << QByteArray(" { \"zzz\" : 1 ,\n\"comment\":\"x\", \"uuid\" :\t\"o-text\", \"not_a_column\":\"y\" } ") << false;
    // The text reader has to settle on the same one of the two values as QJsonDocument does.
    QTest::newRow("a repeated key") << QByteArray(R"({"uuid":"o-text","comment":"first","comment":"last"})") << false;
    QTest::newRow("nested values") << QByteArray(R"({"uuid":"o-text","client_uuid":{"b":1,"a":[2.50,"x"]},"comment":[1]})")
                                   << false;
    // Rows without a usable key must end the same way in both forms, including whether the change
    // counts as failed.
    QTest::newRow("no key") << QByteArray(R"({"comment":"lost"})") << false;
    QTest::newRow("a null key") << QByteArray(R"({"uuid":null,"comment":"lost"})") << false;
    QTest::newRow("a number as the key") << QByteArray(R"({"uuid":5,"comment":"five"})") << false;
    QTest::newRow("only the key: the table's defaults") << QByteArray(R"({"uuid":"o-text"})") << false;
    QTest::newRow("an empty object") << QByteArray("{}") << false;
    // QJsonDocument turns broken text into a null document and so into an empty object; the text
    // form has to match what the journal does with that.
    QTest::newRow("not JSON") << QByteArray(R"({"uuid":"o-text",)") << false;

    // The fixed seed gives the same 150 rows on every run, so a failure under a name like
    // 'generated 17' can be repeated.
    QRandomGenerator random(20260101);
    // Every third row, 50 of the 150, is merged into an order already there.
    for (int i = 0; i < 150; ++i)
        QTest::addRow("generated %d", i) << randomOrderRow(random) << (i % 3 == 0);
}

// A snapshot row may reach the journal as the text it travelled in: it must land exactly as the same
// row read by QJsonDocument lands, new or merged into a row already there, with the same outcome.
void TestJournalApply::snapshotRowTextStoredAsItsObject()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, existing);

    // Runs the whole case from an empty table and returns everything that can be compared. It is
    // called twice within one test, so it must clear what the first call left behind.
    const auto applied = [&](bool asText) {
        JournalTestKit::exec("DELETE FROM `order`");
        if (existing)
            JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, comment, number, is_paid, number_guests)"
                                 " VALUES ('o-text', 'old shift', 'old', '5', 1, 3)");
        Change change;
        change.table = QStringLiteral("order");
        // Exactly one of the two forms is filled, so the journal cannot fall back on the other.
        if (asText)
            change.bodyText = row;
        else
            change.body = QJsonDocument::fromJson(row).object();
        const ApplyResult result = m_kit->apply({change}, Source::HubSnapshot);
        // The stored rows come first, then the changed tables and the two flags. A difference in
        // outcome thus fails the test even when the rows are equal.
        QStringList outcome = storedRows("order");
        outcome << QStringList(result.changedTables.begin(), result.changedTables.end()).join(',')
                << QString::number(result.orderChanged) << QString::number(result.changeFailed);
        return outcome;
    };
    // The object form is the expected side: it defines what the text form must produce.
    QCOMPARE(applied(true), applied(false));
}

void TestJournalApply::idsPastTheDoublesLandAsTheyAre_data()
{
    QTest::addColumn<bool>("asText");
    QTest::addColumn<bool>("existing");
    QTest::newRow("text, a new row") << true << false;
    QTest::newRow("text, over a row already there") << true << true;
    QTest::newRow("object, a new row") << false << false;
    QTest::newRow("object, over a row already there") << false << true;
}

// Whole numbers past 2^53 (ids near 2^63) land as the integers they are, and one that differs from
// the stored one by less than a double's step there replaces it.
void TestJournalApply::idsPastTheDoublesLandAsTheyAre()
{
    QFETCH(bool, asText);
    QFETCH(bool, existing);
    JournalTestKit::exec("DELETE FROM `order`");
    // The stored values lie just 1 below the new ones. Near 2^63 doubles are 1024 apart, so
    // 9223372036854774808 and 9223372036854774809 become the same double; a comparison in doubles
    // would see no change and keep the old id.
    if (existing)
        JournalTestKit::exec("INSERT INTO `order` (uuid, shift_uuid, discount_id, number_guests)"
                             " VALUES ('o-id', 's1', 9223372036854774808, 9007199254740994)");
    // 9007199254740995 lies halfway between the doubles ending in 994 and 996, so a trip through a
    // double would change it.
    const QByteArray row = R"({"uuid":"o-id","shift_uuid":"s1","discount_id":9223372036854774809,)"
                           R"("number_guests":9007199254740995})";
    Change change;
    change.table = QStringLiteral("order");
    if (asText)
        change.bodyText = row;
    else
        change.body = QJsonDocument::fromJson(row).object();
    m_kit->apply({change}, Source::HubSnapshot);
    // SQLite builds the text itself, so the integers are not converted on their way to the test,
    // and typeof shows that they were not stored as reals.
    QCOMPARE(JournalTestKit::scalar("SELECT typeof(discount_id) || ' ' || discount_id || ' ' || typeof(number_guests)"
                                    " || ' ' || number_guests FROM `order` WHERE uuid = 'o-id'")
                 .toString(),
             QStringLiteral("integer 9223372036854774809 integer 9007199254740995"));
}

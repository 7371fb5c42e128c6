/*
 * Applies ten thousand hub changes in batches while a second thread commits orders to the same
 * database, then checks that neither side lost a row. The writer thread shares two atomics with
 * the test: one stops it, the other counts commits and also paces the batches. Once the thread is
 * joined, its changes must still wait in the outbox. Feeding them back under their own uuids must
 * then confirm them and empty it.
 */
#include "journaltestkit.h"

#include "models/entity/sync.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"

#include <QThread>

#include <atomic>

using namespace LocalSync;

namespace {

constexpr int kFeedChanges = 10000;
// Must divide kFeedChanges: 10000 / 500 gives 20 full batches. With a remainder the last batch
// would run past the expected count.
constexpr int kBatch = 500;

// Writes orders with their journal rows on a thread of its own, each in its own write transaction, the
// way flows do, a few milliseconds apart, until told to stop.
class LocalWriter : public QThread
{
public:
    // A failed QVERIFY returns from the test early, and destroying a QThread that still runs
    // aborts the process, so the thread is stopped and joined here.
    ~LocalWriter() override
    {
        stop = true;
        wait();
    }

    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    // Not atomic: read it only after wait() has returned.
    QString failure;

protected:
    void run() override
    {
        QSqlDatabase db = DbConnections::database();
        // At least 50 orders are written even when stop comes early; only an error ends the loop
        // sooner.
        while (!stop || written < 50) {
            // Grows only after a commit, so the uuids run from local-0 and own-0 without gaps,
            // which the checks by index rely on.
            const int n = written;
            const QSqlError begun = DbTuning::beginImmediate(db);
            if (begun.isValid()) {
                failure = begun.text();
                return;
            }
            QSqlQuery row(db);
            row.prepare("INSERT INTO `order` (uuid, shift_uuid, comment) VALUES (?, 's1', 'local')");
            row.addBindValue(QStringLiteral("local-%1").arg(n));
            QSqlQuery journal(db);
            journal.prepare("INSERT INTO sync (uuid, entity_uuid, name, body, is_sync, updated_by, updated_at)"
                            " VALUES (?, ?, 'order', '{\"comment\":\"local\"}', 0, 1, '2026-01-01T00:00:00.000Z')");
            journal.addBindValue(QStringLiteral("own-%1").arg(n));
            journal.addBindValue(QStringLiteral("local-%1").arg(n));
            if (!row.exec() || !journal.exec() || !db.commit()) {
                failure = row.lastError().text() + journal.lastError().text() + db.lastError().text();
                db.rollback();
                return;
            }
            ++written;
            msleep(3);
        }
    }
};

} // namespace

class TestJournalLoad : public QObject
{
    Q_OBJECT

private slots:
    void feedWhileTheTerminalWrites();
};

void TestJournalLoad::feedWhileTheTerminalWrites()
{
    JournalTestKit kit;
    QVERIFY(kit.isValid());
    JournalTestKit::exec(R"(INSERT INTO config (key, value) VALUES ('local-sync-position', '{"epoch":"e1","seq":0}'))");

    LocalWriter writer;
    writer.start();

    for (int first = 1; first <= kFeedChanges; first += kBatch) {
        QList<Change> batch;
        for (int seq = first; seq < first + kBatch; ++seq) {
            batch << JournalTestKit::change("order",
                                            {{"uuid", QStringLiteral("hub-%1").arg(seq)}, {"shift_uuid", "s1"},
                                             {"comment", "from the hub"}, {"number", QString::number(seq)}},
                                            QStringLiteral("feed-%1").arg(seq), "wt-other", seq);
        }
        const qint64 last = first + kBatch - 1;
        // The last argument is the position the batch follows on from: with first = 501 the batch
        // covers 501 to 1000 and starts from 500.
        const ApplyResult result = kit.apply(batch, Source::HubFeed, {"e1", last}, first - 1);
        QVERIFY(!result.stale);
        QVERIFY(result.confirmed.isEmpty());
        // Let the terminal get its next write in between two batches.
        const int before = writer.written;
        // A writer that died also ends the wait, so its own error text is reported below instead
        // of a bare timeout.
        QVERIFY(QTest::qWaitFor([&] { return writer.written > before || !writer.isRunning(); }, 10000));
    }
    writer.stop = true;
    QVERIFY(writer.wait(60000));
    QVERIFY2(writer.failure.isEmpty(), qPrintable(writer.failure));
    const int ownChanges = writer.written;

    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM `order` WHERE uuid LIKE 'hub-%'").toInt(), kFeedChanges);
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM `order` WHERE uuid LIKE 'local-%'").toInt(), ownChanges);
    QCOMPARE(kit.journal->position().seq, qint64(kFeedChanges));
    // The two really interleaved.
    QVERIFY(JournalTestKit::scalar("SELECT MIN(rowid) FROM `order` WHERE uuid LIKE 'local-%'").toLongLong()
            < JournalTestKit::scalar("SELECT MAX(rowid) FROM `order` WHERE uuid LIKE 'hub-%'").toLongLong());

    // Nothing of the terminal's own was lost or confirmed by the feed: all of it waits for the hub.
    QList<Sync> outbox = JournalTestKit::await(kit.journal->unconfirmed(ownChanges + 10));
    // Ten more rows were asked for than expected, so a surplus row would show in the size.
    QCOMPARE(outbox.size(), ownChanges);
    for (int i = 0; i < ownChanges; ++i)
        QCOMPARE(outbox.at(i).uuid, QStringLiteral("own-%1").arg(i));

    // The hub's feed brings them back: confirmed, and the outbox is empty.
    QList<Change> echo;
    // The echo carries only the order's uuid, under the uuid of its journal row and with seq from
    // 10001 on. It brings no comment, so the column must still read 'local' at the end.
    for (int i = 0; i < ownChanges; ++i)
        echo << JournalTestKit::change("order", {{"uuid", QStringLiteral("local-%1").arg(i)}}, outbox.at(i).uuid, "wt-me",
                                       kFeedChanges + 1 + i);
    const ApplyResult confirmed = kit.apply(echo, Source::HubFeed, {"e1", kFeedChanges + ownChanges}, kFeedChanges);
    QCOMPARE(confirmed.confirmed.size(), ownChanges);
    QVERIFY(JournalTestKit::await(kit.journal->unconfirmed(500)).isEmpty());
    QCOMPARE(JournalTestKit::scalar("SELECT COUNT(*) FROM `order` WHERE comment = 'local'").toInt(), ownChanges);
}

QTEST_GUILESS_MAIN(TestJournalLoad)
#include "tst_journalload.moc"

// Lookups by a list of uuids: whatever the list's length, the statement binds the same few values
// (the list travels as one), and the rows found are those of the uuids that exist.

#include "logic/orderlogic.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptitemviewlogic.h"
#include "logic/receiptlogic.h"
#include "logic/receiptpaymentlogic.h"
#include "pointdbfixture.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/dbtuning.h"
#include "workerthread.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

#include <sqlite3.h>

namespace {

// Sorting makes the text independent of the order rows come back in. Duplicates stay, so a row
// returned twice gives "i1,i1,i3" and fails against "i1,i3"; no rows give an empty string.
template<typename Record>
QString uuidsOf(const QList<Record> &records)
{
    QStringList uuids;
    for (const Record &record : records)
        uuids << record.uuid();
    uuids.sort();
    return uuids.join(u',');
}

// The lookup by name over the list, its answer as text.
QString lookUp(const QString &lookup, const QStringList &uuids)
{
    if (lookup == QLatin1String("items"))
        return uuidsOf(ReceiptItemLogic(QString()).listByUuids(uuids).result());
    if (lookup == QLatin1String("discount children"))
        return uuidsOf(ReceiptItemLogic(QString()).itemsByDiscountParentUuids(uuids).result());
    // The answer is "no" only if the list covers what r1 holds: i1, i2 and i3 are its three items,
    // so losing one of them from a long list would turn it into "yes".
    if (lookup == QLatin1String("item outside the list"))
        return ReceiptLogic(QStringLiteral("r1")).existItem(uuids).result() ? QStringLiteral("yes") : QStringLiteral("no");
    if (lookup == QLatin1String("payments"))
        return uuidsOf(ReceiptPaymentLogic(QString()).listByReceipts(uuids).result());
    if (lookup == QLatin1String("items without marking code"))
        return uuidsOf(OrderLogic(QStringLiteral("o1")).itemsWithEmptyMarkcode(uuids).result());
    if (lookup == QLatin1String("tags")) {
        // Only the keys are compared, the items that have tags, not the tags themselves.
        QStringList items = ReceiptItemViewLogic().tagsByItem(uuids).result().keys();
        items.sort();
        return items.join(u',');
    }
    // A misspelt name in the data table yields text that matches no expected value, so the row
    // fails.
    return QStringLiteral("unknown lookup");
}

// Runs the lookup on a thread of its own, where statements run on that thread's connection, and
// notes how many values each statement it runs binds.
QString tracedLookUp(const QString &lookup, const QStringList &uuids, QList<int> *bound)
{
    return TestSupport::onWorkerThread([&] {
        // The handle has to be taken inside the worker, because the trace set on it sees only that
        // connection's statements.
        sqlite3 *handle = DbTuning::handle(DbConnections::database());
        // SQLite takes a plain function pointer, so the lambda captures nothing and the list
        // reaches it through the context argument. For this event the third argument is the
        // prepared statement.
        const auto note = [](unsigned, void *context, void *statement, void *) -> int {
            static_cast<QList<int> *>(context)->append(sqlite3_bind_parameter_count(static_cast<sqlite3_stmt *>(statement)));
            return 0;
        };
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, note, bound);
        const QString answer = lookUp(lookup, uuids);
        // The trace is removed before returning, since it holds a pointer to the caller's list,
        // which goes out of scope while the connection may still be in use.
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        return answer;
    });
}

} // namespace

class TestSqlBinding : public QObject
{
    Q_OBJECT

private slots:
    void listLookupBindsTheSameWhateverItsLength_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("found");
        QTest::newRow("items") << QStringLiteral("items") << QStringList{"i1", "i3"} << QStringLiteral("i1,i3");
        // i3 has i1 as its discount parent and i2 has no children, so only i3 is found.
        QTest::newRow("discount children")
            << QStringLiteral("discount children") << QStringList{"i1", "i2"} << QStringLiteral("i3");
        QTest::newRow("item outside the list")
            << QStringLiteral("item outside the list") << QStringList{"i1", "i2", "i3"} << QStringLiteral("no");
        QTest::newRow("payments") << QStringLiteral("payments") << QStringList{"r1"} << QStringLiteral("p1");
        // The list holds receipts here, not items. i1 has an empty marking code and i3 a NULL one,
        // and both count as empty; i2 has a code and is left out.
        QTest::newRow("items without marking code")
            << QStringLiteral("items without marking code") << QStringList{"r1"} << QStringLiteral("i1,i3");
        QTest::newRow("tags") << QStringLiteral("tags") << QStringList{"i2"} << QStringLiteral("i2");
    }

    void listLookupBindsTheSameWhateverItsLength()
    {
        QFETCH(QString, lookup);
        QFETCH(QStringList, existing);
        QFETCH(QString, found);
        // Each data row gets its own database, filled once and used for all three lengths.
        TestSupport::PointDbFixture fixture;
        QVERIFY(fixture.isValid());
        QSqlQuery query(fixture.database());
        const QStringList rows{
            QStringLiteral("INSERT INTO `order` (uuid, shift_uuid) VALUES ('o1', 's1')"),
            QStringLiteral("INSERT INTO receipt (uuid, order_uuid, type) VALUES ('r1', 'o1', 'full')"),
            QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, markcode) VALUES ('i1', 'r1', ''), "
                           "('i2', 'r1', '0104600000000000215abc'), ('i3', 'r1', NULL)"),
            QStringLiteral("UPDATE receipt_item SET discount_parent_receipt_item_uuid = 'i1' WHERE uuid = 'i3'"),
            QStringLiteral("INSERT INTO receipt_payment (uuid, receipt_uuid, payment_type_id, amount) "
                           "VALUES ('p1', 'r1', 1, 100)"),
            QStringLiteral("INSERT INTO receipt_item_tag (uuid, receipt_item_uuid, menu_tag_uuid, name) "
                           "VALUES ('t1', 'i2', 'gone', 'Позже')"),
        };
        for (const QString &sql : rows)
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));

        int boundBefore = -1;
        for (const int length : {0, 1000, 10000}) {
            // The uuids that exist among as many that do not, the existing ones spread through the list.
            QStringList uuids = existing;
            // The list grows by one each turn, so its size equals i and the insert position stays
            // inside it: i = 7 goes to 0, i = 9 to 9 * 2 / 7 = 2, i = 13 to 11. Length 0 adds
            // nothing and leaves just the existing uuids.
            for (int i = uuids.size(); i < length; ++i)
                uuids.insert(uuids.size() * (i % 7) / 7, QStringLiteral("missing-%1").arg(i));
            QList<int> bound;
            QCOMPARE(tracedLookUp(lookup, uuids, &bound), found);
            // Taking the maximum of an empty list would dereference its end, and a run with no
            // traced statement would prove nothing.
            QVERIFY(!bound.isEmpty());
            // A lookup may run several statements, so the widest one is compared. With a
            // placeholder per uuid, "items" would bind 2 at length 0 and pass, then 1000 at the
            // next length and fail.
            const int mostBound = *std::max_element(bound.cbegin(), bound.cend());
            // The first length has no earlier count to match, which -1 marks.
            if (boundBefore >= 0)
                QCOMPARE(mostBound, boundBefore);
            boundBefore = mostBound;
            QVERIFY2(mostBound <= 2, qPrintable(QString::number(mostBound)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSqlBinding)
#include "tst_sqlbinding.moc"

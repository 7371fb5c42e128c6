#include "flows/ichangeorder.h"
#include "models/entity/receipt.h"
#include "models/entity/receiptitem.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/transactionguard.h"

#include "emptyflowbench.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent>
#include <QtTest>

namespace {

// A flow of the order family whose body only drops the order's unpaid receipts, inside its
// own write transaction on a worker thread.
class DropUnpaidReceipts : public IChangeOrder
{
public:
    DropUnpaidReceipts(AppEnv *env, const AppServices &services, const QString &orderUuid)
        : IChangeOrder(env, services, {}, QStringLiteral("drop_unpaid_receipts")), m_orderUuid(orderUuid)
    {
    }

    QFuture<QList<QJSValue>> run() override
    {
        return QtConcurrent::run([this] {
            TransactionGuard transaction;
            removeUnpaidReceipts(m_orderUuid);
            transaction.commit();
            return QList<QJSValue>{};
        });
    }

private:
    QString m_orderUuid;
};

const QDateTime earlier = QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC);

Receipt receipt(const QString &uuid, const QString &orderUuid, bool paid, const QString &shiftUuid,
                bool deleted = false)
{
    Receipt r;
    r.setUuid(uuid);
    r.setOrderUuid(orderUuid);
    r.setIsPaid(paid);
    r.setShiftUuid(shiftUuid);
    r.setType(QStringLiteral("full"));
    r.setCreatedAt(earlier);
    r.setUpdatedAt(earlier);
    if (deleted)
        r.setDeletedAt(earlier);
    return r;
}

ReceiptItem item(const QString &uuid, const QString &receiptUuid, bool deleted = false)
{
    ReceiptItem i;
    i.setUuid(uuid);
    i.setReceiptUuid(receiptUuid);
    i.setQuantity(1);
    i.setCreatedAt(earlier);
    i.setUpdatedAt(earlier);
    if (deleted)
        i.setDeletedAt(earlier);
    return i;
}

void exec(const QString &sql)
{
    QSqlQuery query;
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

// uuid -> deleted_at as stored, for every row of the table.
QMap<QString, QString> deletedAt(const QString &table)
{
    QMap<QString, QString> rows;
    QSqlQuery query(QStringLiteral("SELECT uuid, deleted_at FROM %1").arg(table));
    while (query.next())
        rows.insert(query.value(0).toString(), query.value(1).toString());
    return rows;
}

struct JournalRow
{
    QString name;
    QJsonObject body;
};

QMap<QString, JournalRow> journal()
{
    QMap<QString, JournalRow> rows;
    QSqlQuery query(QStringLiteral("SELECT entity_uuid, name, body FROM sync"));
    while (query.next())
        rows.insert(query.value(0).toString(),
                    {query.value(1).toString(), QJsonDocument::fromJson(query.value(2).toByteArray()).object()});
    return rows;
}

} // namespace

class TestChangeOrder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSupport::EmptyFlowBench> m_bench;

private slots:
    void init()
    {
        m_bench = std::make_unique<TestSupport::EmptyFlowBench>();
        QVERIFY(m_bench->isValid());

        EntityRepo::insert(QList<Receipt>{
                               receipt("r-open", "o1", false, QString()),
                               receipt("r-blank-shift", "o1", false, QString()),
                               receipt("r-paid", "o1", true, QString()),
                               receipt("r-shift", "o1", false, "s1"),
                               receipt("r-gone", "o1", false, QString(), true),
                               receipt("r-other-order", "o2", false, QString()),
                           })
            .waitForFinished();
        EntityRepo::insert(QList<ReceiptItem>{
                               item("i-open", "r-open"),
                               item("i-gone", "r-open", true),
                               item("i-paid", "r-paid"),
                               item("i-shift", "r-shift"),
                               item("i-of-gone", "r-gone"),
                               item("i-other-order", "r-other-order"),
                           })
            .waitForFinished();
        // An empty text counts as no shift; the record writer would store it as NULL.
        exec(QStringLiteral("UPDATE receipt SET shift_uuid = '' WHERE uuid = 'r-blank-shift'"));
        exec(QStringLiteral("DELETE FROM sync"));
    }

    void cleanup() { m_bench.reset(); }

    void dropsOnlyUnpaidReceiptsWithoutShift()
    {
        const QMap<QString, QString> receiptsBefore = deletedAt(QStringLiteral("receipt"));
        const QMap<QString, QString> itemsBefore = deletedAt(QStringLiteral("receipt_item"));

        DropUnpaidReceipts flow(m_bench->env(), m_bench->services(), QStringLiteral("o1"));
        QFuture<QList<QJSValue>> future = flow.run();
        QTRY_VERIFY(future.isFinished());

        const QMap<QString, QString> receipts = deletedAt(QStringLiteral("receipt"));
        const QMap<QString, QString> items = deletedAt(QStringLiteral("receipt_item"));
        const QString instant = receipts.value("r-open");
        QVERIFY(!instant.isEmpty());
        QCOMPARE(receipts.value("r-blank-shift"), instant);
        QCOMPARE(items.value("i-open"), instant);
        for (const char *untouched : {"r-paid", "r-shift", "r-gone", "r-other-order"})
            QCOMPARE(receipts.value(untouched), receiptsBefore.value(untouched));
        for (const char *untouched : {"i-gone", "i-paid", "i-shift", "i-of-gone", "i-other-order"})
            QCOMPARE(items.value(untouched), itemsBefore.value(untouched));

        QSqlQuery updated(QStringLiteral("SELECT COUNT(*) FROM receipt WHERE updated_at = '%1'").arg(instant));
        QVERIFY(updated.next());
        QCOMPARE(updated.value(0).toInt(), 2);

        const QMap<QString, JournalRow> rows = journal();
        QCOMPARE(rows.keys(), (QStringList{"i-open", "r-blank-shift", "r-open"}));
        QCOMPARE(rows.value("i-open").name, QStringLiteral("receipt_item"));
        QCOMPARE(rows.value("r-open").name, QStringLiteral("receipt"));
        QCOMPARE(rows.value("r-blank-shift").name, QStringLiteral("receipt"));
        for (const JournalRow &row : rows)
            QVERIFY(!row.body.value("deleted_at").toString().isEmpty());
    }

    void orderWithoutUnpaidReceiptsChangesNothing()
    {
        DropUnpaidReceipts flow(m_bench->env(), m_bench->services(), QStringLiteral("o-none"));
        QFuture<QList<QJSValue>> future = flow.run();
        QTRY_VERIFY(future.isFinished());
        QVERIFY(journal().isEmpty());
        QCOMPARE(deletedAt(QStringLiteral("receipt")).value("r-open"), QString());
    }

    void failedJournalLeavesNothing()
    {
        exec(QStringLiteral("ALTER TABLE sync RENAME TO sync_away"));
        DropUnpaidReceipts flow(m_bench->env(), m_bench->services(), QStringLiteral("o1"));
        QFuture<QList<QJSValue>> future = flow.run();
        // Waiting would let this thread take the body over; the body must stay on a worker.
        QTRY_VERIFY(future.isFinished());
        bool failed = false;
        try {
            future.waitForFinished();
        } catch (const DBException &) {
            failed = true;
        }
        exec(QStringLiteral("ALTER TABLE sync_away RENAME TO sync"));
        QVERIFY(failed);
        QCOMPARE(deletedAt(QStringLiteral("receipt")).value("r-open"), QString());
        QCOMPARE(deletedAt(QStringLiteral("receipt_item")).value("i-open"), QString());
        QVERIFY(journal().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChangeOrder)
#include "tst_changeorder.moc"

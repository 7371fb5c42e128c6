// Lookups by a list of uuids, as the item flows make them for the items a waiter chose: 1,000 and
// 10,000 uuids (the most an order may name) among the 20,000 items of a large order, and the time
// of the longer list against the shorter one. A lookup that grows with the list's length alone
// takes about ten times as long for ten times the uuids. Beside it, the listing's own statement run
// bare, every value of every row read and nothing made of them: what SQLite's index searches and its
// sort by time give for the same two lists.

#include "logic/receiptitemlogic.h"
#include "logic/receiptlogic.h"
#include "logic/sqlbinding.h"

#include "benchfigures.h"
#include "benchpointdb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace {

constexpr int itemCount = 20000;
constexpr int rounds = 9;

// Every other item, from the first, up to `count` uuids.
QStringList chosenItems(int count)
{
    QStringList uuids;
    uuids.reserve(count);
    for (int i = 1; uuids.size() < count; i += 2)
        uuids.append(QStringLiteral("i%1").arg(i));
    return uuids;
}

// Lists every item of the uuids with the listing's own statement, bare: every value of every row read,
// nothing made of them.
void listBare(const QSqlDatabase &db, const QStringList &uuids)
{
    QVariantList values;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ri.* FROM receipt_item ri WHERE ri.uuid IN (%1) ORDER BY ri.created_at DESC")
                      .arg(sqlValueList(uuids, values)));
    query.addBindValue(values.first());
    query.exec();
    const int columns = query.record().count();
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            query.value(column);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchPointDb database;
    if (!database.run(BenchPointDb::numbers(itemCount)
                      + QStringLiteral("INSERT INTO receipt_item (uuid, receipt_uuid, menu_id, quantity, total, created_at) "
                                       "SELECT 'i' || i, 'r1', i % 60 + 1, 1, 1000, '2026-12-16T10:00:00.000Z' FROM n")))
        return 1;
    std::printf("data: %d items of one receipt\n", itemCount);

    // The lengths take turns round by round, so that the machine's drift over the run reaches them alike.
    const QList<int> counts{1000, 2000, 5000, 10000};
    QHash<int, QList<double>> listedTimes;
    QHash<int, QList<double>> checkedTimes;
    QHash<int, QList<double>> bareTimes;
    QHash<int, int> found;
    for (int round = 0; round < rounds; ++round) {
        for (const int count : counts) {
            const QStringList uuids = chosenItems(count);
            listedTimes[count].append(
                millis([&] { found[count] = ReceiptItemLogic(QString()).listByUuids(uuids).result().size(); }));
            checkedTimes[count].append(millis([&] { ReceiptLogic(QStringLiteral("r1")).existItem(uuids).result(); }));
            bareTimes[count].append(millis([&] { listBare(database.database(), uuids); }));
        }
    }
    QHash<int, double> listed;
    QHash<int, double> checked;
    QHash<int, double> bare;
    for (const int count : counts) {
        listed[count] = percentile(listedTimes[count], 0.5);
        checked[count] = percentile(checkedTimes[count], 0.5);
        bare[count] = percentile(bareTimes[count], 0.5);
        std::printf("%5d uuids: items listed (%d) median %.2f ms, item outside the list checked median %.2f ms, "
                    "the listing's statement bare median %.2f ms\n",
                    count, found[count], listed[count], checked[count], bare[count]);
    }
    printRatio(QStringLiteral("uuid lookup: items of 10,000 uuids to 1,000"), listed[10000] / listed[1000],
               QStringLiteral("<= 10"));
    printRatio(QStringLiteral("uuid lookup: the listing's statement bare, 10,000 uuids to 1,000"), bare[10000] / bare[1000],
               QStringLiteral("-"));
    printRatio(QStringLiteral("uuid lookup: item outside 10,000 uuids to 1,000"), checked[10000] / checked[1000],
               QStringLiteral("<= 10"));
    return 0;
}

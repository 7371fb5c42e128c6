// Lookups by a list of uuids, as the item flows make them for the items a waiter chose: 1,000 and
// 10,000 uuids (the most an order may name) among the 20,000 items of a large order, and the time
// of the longer list against the shorter one. A lookup that grows with the list's length alone
// takes about ten times as long for ten times the uuids.

#include "logic/receiptitemlogic.h"
#include "logic/receiptlogic.h"

#include "benchfigures.h"
#include "benchpointdb.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int itemCount = 20000;
constexpr int rounds = 7;

// Every other item, from the first, up to `count` uuids.
QStringList chosenItems(int count)
{
    QStringList uuids;
    uuids.reserve(count);
    for (int i = 1; uuids.size() < count; i += 2)
        uuids.append(QStringLiteral("i%1").arg(i));
    return uuids;
}

double medianMillis(const std::function<void()> &work)
{
    QList<double> times;
    for (int round = 0; round < rounds; ++round)
        times.append(millis(work));
    return percentile(times, 0.5);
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

    QHash<int, double> listed;
    QHash<int, double> checked;
    for (const int count : {1000, 2000, 5000, 10000}) {
        const QStringList uuids = chosenItems(count);
        int found = 0;
        listed[count] = medianMillis([&] { found = ReceiptItemLogic(QString()).listByUuids(uuids).result().size(); });
        checked[count] = medianMillis([&] { ReceiptLogic(QStringLiteral("r1")).existItem(uuids).result(); });
        std::printf("%5d uuids: items listed (%d) median %.2f ms, item outside the list checked median %.2f ms\n", count,
                    found, listed[count], checked[count]);
    }
    printRatio(QStringLiteral("uuid lookup: items of 10,000 uuids to 1,000"), listed[10000] / listed[1000],
               QStringLiteral("<= 10"));
    printRatio(QStringLiteral("uuid lookup: item outside 10,000 uuids to 1,000"), checked[10000] / checked[1000],
               QStringLiteral("<= 10"));
    return 0;
}

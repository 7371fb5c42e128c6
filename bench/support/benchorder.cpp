/*
 * Builds a repeatable order for the recomputation benchmarks and measures how often a given
 * recomputation runs in about two seconds.
 */
#include "benchorder.h"

#include "logic/moneymath.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

RecalculationRequest benchOrder(int lines, int menuSize)
{
    QRandomGenerator random(7);
    RecalculationRequest request;
    request.content.order.setUuid(QStringLiteral("order"));
    Receipt receipt;
    receipt.setUuid(QStringLiteral("receipt"));
    receipt.setOrderUuid(QStringLiteral("order"));
    request.content.receipts = {receipt};
    const QList<double> quantities{1, 2, 3, 0.5, 0.333, 1.25};
    const QDateTime start = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < lines; ++i) {
        ReceiptItem item;
        // Zero padding to three digits keeps the uuids in item order as text, up to item-999.
        item.setUuid(QStringLiteral("item-%1").arg(i, 3, 10, QLatin1Char('0')));
        item.setReceiptUuid(receipt.uuid());
        // bounded() leaves out its upper limit, so adding 1 gives ids 1 to menuSize.
        item.setMenuId(1 + random.bounded(menuSize));
        item.setMenuPrice(100 + random.bounded(20000));
        item.setQuantity(quantities[random.bounded(quantities.size())]);
        // Fractional quantities such as 0.333 need rounding to whole money units.
        item.setTotal(static_cast<int>(MoneyMath::mulRound(item.menu_price(), item.quantity())));
        item.setCreatedAt(start.addMSecs(i));
        request.content.items.append(item);
    }
    return request;
}

RecomputeRate measureRecompute(const std::function<void()> &recompute)
{
    for (int i = 0; i < 20; ++i)
        recompute();
    RecomputeRate rate;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000) {
        recompute();
        ++rate.runs;
    }
    // Read after the loop, so it includes the last run, which may end past two seconds.
    rate.seconds = timer.nsecsElapsed() / 1e9;
    return rate;
}

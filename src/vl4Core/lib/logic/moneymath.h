#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

// Money is held in whole kopecks (32-bit), quantities as doubles; exact arithmetic on a
// quantity goes through micro-units (quantity x 1,000,000 as a 64-bit integer).
// A line total is "reachable" for a quantity when some whole unit price gives it.
namespace MoneyMath {

// One line for snapTotals: the wanted total and the bounds it may move within.
struct SnapEntry
{
    double quantity = 0.0;
    int total = 0;
    int lowest = 0;
    int highest = 0;
};

// The largest amount a line, a receipt or an order may reach: beyond it a kopeck total would wrap.
constexpr qint64 kMaxAmount = std::numeric_limits<int>::max();
// The largest quantity of one line: far beyond any real sale, small enough that micro-units and
// price x quantity stay exact in 64 bits.
constexpr double kMaxQuantity = 100000.0;

// A kopeck amount taken from outside (JSON holds doubles): a whole number from 0 to kMaxAmount,
// never cast from a double out of range.
std::optional<int> boundedAmount(double value);
// A line quantity that can be sold: finite, above nothing in micro-units and at most kMaxQuantity.
bool isSaleQuantity(double quantity);
// price x quantity rounded to kopecks, when price is an amount, quantity a sale quantity and the
// product stays within kMaxAmount; nothing otherwise.
std::optional<int> lineAmount(qint64 price, double quantity);

qint64 toMicro(double quantity);
qint64 roundToInt(double x);
qint64 mulRound(int price, double quantity);
// percent is a plain percent (10.0 is 10 %); the double steps are part of the rule.
int percentOf(double percent, int amount);
qint64 ceilDiv(qint64 a, qint64 b);

bool isInvalidInput(int total, double quantity);
std::optional<int> unitPriceRange(int total, double quantity, int preferred);
bool isReachable(int total, double quantity);
// Valid input only: callers consult isInvalidInput or isReachable first.
std::pair<qint64, qint64> reachableNeighbours(int total, double quantity);
int nearestReachableTotal(int total, double quantity);
// Moves every entry to a reachable total within its bounds, then tries to hand the
// moved difference back to one entry. Returns what no entry could take back.
int snapTotals(QList<SnapEntry> &entries);

double roundToCents(double x);
QString formatRubles(int amount);
double toRubles(int amount);

} // namespace MoneyMath

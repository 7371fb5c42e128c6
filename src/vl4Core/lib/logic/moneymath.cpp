/*
 * Keeps kopeck arithmetic in integers by turning a quantity into micro-units, so that a line total
 * rounds the same way wherever it is computed. toMicro and mulRound form the base; unitPriceRange
 * inverts their rounding to find the unit prices that give a total, and isReachable,
 * nearestReachableTotal and snapTotals build on that. The functions share no state.
 */
#include "logic/moneymath.h"

#include <cmath>

namespace MoneyMath {

namespace {
constexpr qint64 kMicro = 1000000;
constexpr qint64 kHalfMicro = 500000;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
qint64 roundHalfAway(double x)
{
    // A NaN has no whole value; it reads as nothing rather than as undefined behaviour.
    if (std::isnan(x))
        return 0;
    return x >= 0 ? static_cast<qint64>(std::trunc(x + 0.5)) : static_cast<qint64>(std::trunc(x - 0.5));
}
} // namespace

std::optional<int> boundedAmount(double value)
{
    // The range is tested before the cast below, because converting a double that does not fit an
    // int is undefined.
    if (!std::isfinite(value) || value < 0 || value > double(kMaxAmount) || std::trunc(value) != value)
        return std::nullopt;
    return static_cast<int>(value);
}

bool isSaleQuantity(double quantity)
{
    // A quantity of 0.0000004 rounds to 0 micro-units and is refused.
    return std::isfinite(quantity) && quantity <= kMaxQuantity && toMicro(quantity) >= 1;
}

std::optional<int> lineAmount(qint64 price, double quantity)
{
    if (price < 0 || price > kMaxAmount || !isSaleQuantity(quantity))
        return std::nullopt;
    // Judged in doubles first: the product in micro-units must not overflow before it is rounded.
    if (double(price) * quantity > double(kMaxAmount) + 1.0)
        return std::nullopt;
    const qint64 amount = mulRound(static_cast<int>(price), quantity);
    // The test in doubles lets a product slightly over the limit through, so the rounded amount is
    // checked again.
    if (amount > kMaxAmount)
        return std::nullopt;
    return static_cast<int>(amount);
}

qint64 toMicro(double quantity)
{
    return roundHalfAway(quantity * 1000000.0);
}

qint64 roundToInt(double x)
{
    return roundHalfAway(x);
}

// price x quantity for a unit price that may lie past the int range (the neighbours of a line total
// near the top of it).
static qint64 mulRoundWide(qint64 price, double quantity)
{
    const qint64 b = price * toMicro(quantity);
    // The sign is taken off first because integer division truncates toward zero. Price 333 at 1.5
    // gives b = 499500000; adding half a million and dividing gives 500.
    const qint64 magnitude = ((b < 0 ? -b : b) + kHalfMicro) / kMicro;
    return b < 0 ? -magnitude : magnitude;
}

qint64 mulRound(int price, double quantity)
{
    return mulRoundWide(price, quantity);
}

int percentOf(double percent, int amount)
{
    const double x = percent / 100.0 * amount;
    const double t = std::trunc(x);
    // Only the first decimal digit decides: 10 % of 105 is 10.5, digit 5, so 11; 10 % of 104 is
    // 10.4, digit 4, so 10.
    const double d = std::trunc((x - t) * 10);
    return static_cast<int>(d >= 5 ? std::ceil(x) : std::floor(x));
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    // Needs a positive b. Truncation is already the ceiling for a negative a: -7 / 2 is -3, while
    // 7 needs (7 + 1) / 2 = 4.
    return a >= 0 ? (a + b - 1) / b : a / b;
}

bool isInvalidInput(int total, double quantity)
{
    return total < 0 || toMicro(quantity) < 1;
}

std::optional<int> unitPriceRange(int total, double quantity, int preferred)
{
    const qint64 m = toMicro(quantity);
    if (m <= 0 || total < 0)
        return std::nullopt;
    const qint64 scaled = static_cast<qint64>(total) * kMicro;
    // A price fits when price x m lies from scaled - kHalfMicro up to, but not including, scaled +
    // kHalfMicro. Total 100 at quantity 3 gives lo = 34 and hi = 33, so no price fits.
    qint64 lo = ceilDiv(scaled - kHalfMicro, m);
    if (lo < 1)
        lo = 0;
    const qint64 hi = ceilDiv(scaled + kHalfMicro, m) - 1;
    if (hi < lo)
        return std::nullopt;
    if (preferred > hi)
        return static_cast<int>(hi);
    if (preferred < lo)
        return static_cast<int>(lo);
    return preferred;
}

bool isReachable(int total, double quantity)
{
    // Invalid input counts as reachable, so snapTotals leaves such an entry alone and never
    // divides by zero micro-units.
    return isInvalidInput(total, quantity) || unitPriceRange(total, quantity, 0).has_value();
}

std::pair<qint64, qint64> reachableNeighbours(int total, double quantity)
{
    const qint64 m = toMicro(quantity);
    // The price is rounded down: total 100 at quantity 3 gives p = 33, hence the neighbours 99 and
    // 102.
    const qint64 p = static_cast<qint64>(total) * kMicro / m;
    // Near the top of the range the upper neighbour lies past it: kept wide, it is never chosen.
    return {mulRoundWide(p, quantity), mulRoundWide(p + 1, quantity)};
}

int nearestReachableTotal(int total, double quantity)
{
    if (isInvalidInput(total, quantity))
        return total;
    const auto [lower, upper] = reachableNeighbours(total, quantity);
    // A tie goes to the lower total.
    return static_cast<int>(total - lower > upper - total && upper <= kMaxAmount ? upper : lower);
}

int snapTotals(QList<SnapEntry> &entries)
{
    int diff = 0;
    for (SnapEntry &e : entries) {
        if (isReachable(e.total, e.quantity))
            continue;
        const auto [lower, upper] = reachableNeighbours(e.total, e.quantity);
        const bool lowerIsNearer = e.total - lower <= upper - e.total;
        const qint64 nearer = lowerIsNearer ? lower : upper;
        const qint64 other = lowerIsNearer ? upper : lower;
        const int old = e.total;
        // If the bounds refuse both neighbours, the entry keeps its unreachable total and adds
        // nothing to diff.
        if (nearer >= e.lowest && nearer <= e.highest)
            e.total = static_cast<int>(nearer);
        else if (other >= e.lowest && other <= e.highest)
            e.total = static_cast<int>(other);
        else
            continue;
        diff += old - e.total;
    }
    if (diff == 0)
        return 0;
    // The whole difference goes to the first entry in list order that can take it; it is never
    // split. With diff 1, an entry of quantity 1 and total 50 becomes 51 if its bounds allow.
    for (SnapEntry &e : entries) {
        const int moved = e.total + diff;
        if (moved >= e.lowest && moved <= e.highest && isReachable(moved, e.quantity)) {
            e.total = moved;
            return 0;
        }
    }
    return diff;
}

double roundToCents(double x)
{
    return std::round(x * 100.0) / 100.0;
}

QString formatRubles(int amount)
{
    return QString::number(amount / 100.0, 'f', 2);
}

double toRubles(int amount)
{
    return formatRubles(amount).toDouble();
}

} // namespace MoneyMath

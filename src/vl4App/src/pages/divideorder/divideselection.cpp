/*
 * Keeps the choice of which items move to the new order, grouped by the rows of the bill. In each
 * group the items are sorted and "selected" is a boundary: items before it move (the target side),
 * items from it on stay (the rest side). A partial change takes two steps: setPending() marks a
 * count on one side, then applyPendingRest() or applyPendingTarget() shifts the boundary. The
 * uuids, totals and display rows are derived from that boundary, and applyTotals() replaces the
 * money without altering the choice.
 */
#include "divideselection.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <algorithm>

namespace {

// Stands in for QObject::tr() in this non-QObject code. The context string is part of the lookup,
// so changing it detaches the existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("DivideSelection", text);
}

// Oldest first; a missing time before any other; equal times by uuid.
bool createdEarlier(const ReceiptItem &a, const ReceiptItem &b)
{
    const QDateTime at = a.created_at();
    const QDateTime bt = b.created_at();
    if (at.isValid() != bt.isValid())
        return !at.isValid();
    if (at.isValid() && at != bt)
        return at < bt;
    // Also decides when both times are missing. A fixed order matters because it determines the
    // group's key and which units move first, and both should come out the same after a reload.
    return a.uuid() < b.uuid();
}

// A removed ingredient is shown by name alone, others with their quantity: 1.5 ends in "x1,5".
QStringList modifierChips(const QJsonArray &modifiers)
{
    QStringList chips;
    for (const QJsonValue &value : modifiers) {
        const QJsonObject modifier = value.toObject();
        const QString name = modifier.value(QStringLiteral("recipeName")).toString();
        if (modifier.value(QStringLiteral("isRemoved")).toBool())
            chips << tr("Убрать: %1").arg(name);
        else
            chips << tr("%1 x%2").arg(name, formatQuantity(modifier.value(QStringLiteral("quantity")).toDouble()));
    }
    return chips;
}

} // namespace

// Rounds to three decimals, cuts trailing zeros and uses a decimal comma: 0.350 gives "0,35" and
// 1.25 gives "1,25". Cutting stops at the point, so 10.000 becomes "10" and not "1".
QString formatQuantity(double quantity)
{
    QString text = QString::number(quantity, 'f', 3);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', u',');
}

// Joins the bill's rows with the movable items by uuid. Items of a row that are not movable are
// left out, and a row without movable items gets no group, so counts here may be lower than on the
// bill.
DivideSelection DivideSelection::build(const QList<ReceiptItemRow> &rows, const QList<ReceiptItem> &items,
                                       bool isHoreca)
{
    QHash<QString, ReceiptItem> movable;
    for (const ReceiptItem &item : items)
        movable.insert(item.uuid(), item);

    DivideSelection selection;
    selection.m_isHoreca = isHoreca;
    for (const ReceiptItemRow &row : rows) {
        QList<ReceiptItem> found;
        for (const QJsonValue &uuid : row.uuids_array) {
            const auto item = movable.constFind(uuid.toString());
            if (item != movable.cend())
                found.append(*item);
        }
        if (found.isEmpty())
            continue;
        // Must come before the key and the items are taken: the key is the uuid of the earliest
        // item, and the boundary counts in this order.
        std::stable_sort(found.begin(), found.end(), createdEarlier);
        DivideGroup group;
        group.key = found.first().uuid();
        group.row = row;
        for (const ReceiptItem &item : std::as_const(found))
            group.items.append(DivideGroupItem{item.uuid(), item.quantity(), item.total()});
        selection.m_groups.append(group);
    }
    return selection;
}

// Returns null for an unknown key, which callers must check. The pointer leads into m_groups and
// holds only until that list changes.
DivideGroup *DivideSelection::find(const QString &key)
{
    for (DivideGroup &group : m_groups)
        if (group.key == key)
            return &group;
    return nullptr;
}

const DivideGroup *DivideSelection::find(const QString &key) const
{
    for (const DivideGroup &group : m_groups)
        if (group.key == key)
            return &group;
    return nullptr;
}

// Counts items, not quantities. With five items and two selected, the target side has 2 and the
// rest side 3.
int DivideSelection::count(bool target, const QString &key) const
{
    const DivideGroup *group = find(key);
    if (!group)
        return 0;
    return target ? group->selected : int(group->items.size()) - group->selected;
}

bool DivideSelection::isSelected(const QString &key) const
{
    const DivideGroup *group = find(key);
    return group && group->selected > 0;
}

// Only when each item is exactly one unit does the number of items equal the number of units, so
// that a count can be chosen. A single item of 0.35, or one of quantity 2, makes the whole group
// uncountable.
bool DivideSelection::isCountable(const QString &key) const
{
    const DivideGroup *group = find(key);
    if (!group)
        return false;
    return std::all_of(group->items.cbegin(), group->items.cend(),
                       [](const DivideGroupItem &item) { return item.quantity == 1.0; });
}

// Marks without moving. The count is held between zero and what the side has: with three
// available, 7 becomes 3 and -1 becomes 0. This bound is what keeps the boundary inside the group
// when the mark is applied.
void DivideSelection::setPending(bool target, const QString &key, int n)
{
    DivideGroup *group = find(key);
    if (!group)
        return;
    const int available = count(target, key);
    int pending = std::max(0, std::min(n, available));
    // Weighed goods and other fractional items move whole.
    if (pending > 0 && !isCountable(key))
        pending = available;
    (target ? group->pendingTarget : group->pendingRest) = pending;
}

// Moves the marked items in all groups to the target side by raising the boundary. With one of
// five selected and two marked, the boundary goes from 1 to 3, so the items at 1 and 2 move.
void DivideSelection::applyPendingRest()
{
    for (DivideGroup &group : m_groups) {
        group.selected += group.pendingRest;
        group.pendingRest = 0;
        // Holds the other mark within the target side, as applyPendingTarget() subtracts it
        // without a check of its own.
        group.pendingTarget = std::min(group.pendingTarget, group.selected);
    }
}

// Lowers the boundary, so the last items of the target side go back: from 3 with one marked to 2,
// returning the item at 2. Marks on the rest side remain valid, since that side can only grow
// here.
void DivideSelection::applyPendingTarget()
{
    for (DivideGroup &group : m_groups) {
        group.selected -= group.pendingTarget;
        group.pendingTarget = 0;
    }
}

// The marks are reset too, because the apply methods run over all groups and would otherwise carry
// out a forgotten mark later.
void DivideSelection::clear(const QString &key)
{
    if (DivideGroup *group = find(key)) {
        group->selected = 0;
        group->pendingRest = 0;
        group->pendingTarget = 0;
    }
}

void DivideSelection::clearAll()
{
    for (DivideGroup &group : m_groups) {
        group.selected = 0;
        group.pendingRest = 0;
        group.pendingTarget = 0;
    }
}

// Leaves nothing on the rest side, so canDivide() is false afterwards.
void DivideSelection::selectAll()
{
    for (DivideGroup &group : m_groups) {
        group.selected = int(group.items.size());
        group.pendingRest = 0;
        group.pendingTarget = 0;
    }
}

// Lists the items before the boundary, group by group, oldest first within a group.
QJsonArray DivideSelection::selectedUuids() const
{
    QJsonArray uuids;
    for (const DivideGroup &group : m_groups)
        for (int i = 0; i < group.selected; ++i)
            uuids.append(group.items.at(i).uuid);
    return uuids;
}

// Sums a half-open range on one side of the boundary. For totals 100, 100 and 250 with one
// selected, the target side gives 100 and the rest side 350.
int DivideSelection::total(bool target) const
{
    int sum = 0;
    for (const DivideGroup &group : m_groups) {
        const int from = target ? 0 : group.selected;
        const int to = target ? group.selected : int(group.items.size());
        for (int i = from; i < to; ++i)
            sum += group.items.at(i).total;
    }
    return sum;
}

// Both orders must end up with at least one item. The test spans all groups, so a whole row may
// move as long as another item stays; an order with a single item cannot be divided.
bool DivideSelection::canDivide() const
{
    int selected = 0;
    int all = 0;
    for (const DivideGroup &group : m_groups) {
        selected += group.selected;
        all += int(group.items.size());
    }
    return selected > 0 && selected < all;
}

// Items missing from the map keep the total they had.
void DivideSelection::applyTotals(const QHash<QString, int> &totals)
{
    for (DivideGroup &group : m_groups)
        for (DivideGroupItem &item : group.items) {
            const auto total = totals.constFind(item.uuid);
            if (total != totals.cend())
                item.total = *total;
        }
}

QString DivideSelection::displayName(const QString &key) const
{
    const DivideGroup *group = find(key);
    if (!group)
        return {};
    if (group->row.recipe_name.isEmpty())
        return group->row.name;
    return group->row.name + QStringLiteral(", ") + group->row.recipe_name;
}

QString DivideSelection::unit(const QString &key) const
{
    const DivideGroup *group = find(key);
    if (!group || group->row.measurement.isEmpty())
        return tr("шт");
    return group->row.measurement;
}

// The range from..to is the full extent of the row and shownFrom..shownTo the part it stands for,
// which must lie inside it. The amount covers the shown part only.
DivideOrderRow DivideSelection::makeRow(const DivideGroup &group, int from, int to, int shownFrom, int shownTo,
                                        bool isSelected) const
{
    DivideOrderRow row;
    row.key = group.key;
    row.name = displayName(group.key);
    double whole = 0.0;
    for (int i = from; i < to; ++i)
        whole += group.items.at(i).quantity;
    double shown = 0.0;
    for (int i = shownFrom; i < shownTo; ++i) {
        shown += group.items.at(i).quantity;
        row.amount += group.items.at(i).total;
    }
    const QString measure = unit(group.key);
    // Compares item counts, not quantities. Two of five single units read "2 из 5 шт", all five
    // read "5 шт".
    row.quantityText = shownTo - shownFrom < to - from
        ? tr("%1 из %2 %3").arg(formatQuantity(shown), formatQuantity(whole), measure)
        : tr("%1 %2").arg(formatQuantity(whole), measure);
    row.isSelected = isSelected;
    row.isPriceHighlighted = group.row.discount_amount != 0 || group.row.group_discount_receipt != 0;
    row.modifierChips = modifierChips(group.row.recipe_change_array);
    // For a horeca point the status texts stay empty, which also turns hasBadges off below.
    if (!m_isHoreca) {
        row.rrStatus = group.row.rr_status;
        row.tspiotStatus = group.row.tspiot_status;
        row.lmchzStatus = group.row.lmchz_status;
        row.oismStatus = group.row.oism_status;
    }
    row.hasChips = !row.modifierChips.isEmpty();
    row.hasBadges = !row.rrStatus.isEmpty() || !row.tspiotStatus.isEmpty() || !row.lmchzStatus.isEmpty()
        || !row.oismStatus.isEmpty();
    return row;
}

// One row per group for the single-list view. An untouched group shows all its items; a chosen one
// shows the moving part, so two of three items at 100 give the amount 200.
QList<DivideOrderRow> DivideSelection::rows() const
{
    QList<DivideOrderRow> out;
    for (const DivideGroup &group : m_groups) {
        const int all = int(group.items.size());
        const int shown = group.selected > 0 ? group.selected : all;
        out.append(makeRow(group, 0, all, 0, shown, group.selected > 0));
    }
    return out;
}

// The view of one side alone: groups with nothing on that side are skipped, and a row is ticked
// when it has a mark.
QList<DivideOrderRow> DivideSelection::sideRows(bool target) const
{
    QList<DivideOrderRow> out;
    for (const DivideGroup &group : m_groups) {
        const int sideCount = count(target, group.key);
        if (sideCount <= 0)
            continue;
        const int from = target ? 0 : group.selected;
        const int to = target ? group.selected : int(group.items.size());
        const int pending = target ? group.pendingTarget : group.pendingRest;
        // A mark narrows the row only when it covers part of the side; without a mark, or with all
        // of it marked, the full side is shown.
        const int shown = pending > 0 && pending < sideCount ? pending : sideCount;
        // Moving back takes the last target items, moving over the first rest items.
        const int shownFrom = target ? to - shown : from;
        // The shown items are the ones the apply step would move. With three of five selected and
        // one marked to go back, the range is 0..3 and the shown part 2..3, the item
        // applyPendingTarget() releases.
        out.append(makeRow(group, from, to, shownFrom, shownFrom + shown, pending > 0));
    }
    return out;
}

// Also true when there are no groups at all.
bool DivideSelection::isSideEmpty(bool target) const
{
    return std::all_of(m_groups.cbegin(), m_groups.cend(),
                       [this, target](const DivideGroup &group) { return count(target, group.key) == 0; });
}

bool DivideSelection::hasPending(bool target, const QString &key) const
{
    const DivideGroup *group = find(key);
    return group && (target ? group->pendingTarget : group->pendingRest) > 0;
}

// Counts groups, not units: marks of 2 in one group and 1 in another give 2.
int DivideSelection::pendingGroupCount(bool target) const
{
    return int(std::count_if(m_groups.cbegin(), m_groups.cend(), [target](const DivideGroup &group) {
        return (target ? group.pendingTarget : group.pendingRest) > 0;
    }));
}

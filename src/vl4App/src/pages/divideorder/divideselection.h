#pragma once

#include "divideorderviewmodel.h"
#include "logic/receiptitemrow.h"
#include "models/entity/receiptitem.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>

// One receipt item of a group, with the total it will carry after the division.
struct DivideGroupItem
{
    QString uuid;
    double quantity = 0.0;
    int total = 0;
};

// One list row of the division screen: the movable items of one bill row, oldest first. The first
// `selected` items move to the new order (the target part), the others stay (the rest).
struct DivideGroup
{
    QString key;
    ReceiptItemRow row;
    QList<DivideGroupItem> items;
    int selected = 0;
    int pendingRest = 0;
    int pendingTarget = 0;
};

// What the waiter chose to move to a new order, group by group, and the rows, uuids and money that
// follow from it. A side argument `target` names the part that moves (true) or the rest (false).
class DivideSelection
{
public:
    static DivideSelection build(const QList<ReceiptItemRow> &rows, const QList<ReceiptItem> &items, bool isHoreca);

    QList<DivideOrderRow> rows() const;
    DivideGroup *find(const QString &key);
    const DivideGroup *find(const QString &key) const;
    int count(bool target, const QString &key) const;
    bool isSelected(const QString &key) const;
    // Every item of the group counts exactly one unit, so part of it can move.
    bool isCountable(const QString &key) const;
    void setPending(bool target, const QString &key, int n);
    void applyPendingRest();
    void applyPendingTarget();
    void clear(const QString &key);
    void clearAll();
    void selectAll();
    QJsonArray selectedUuids() const;
    int total(bool target) const;
    // Something moves and something stays.
    bool canDivide() const;
    void applyTotals(const QHash<QString, int> &totals);
    QString displayName(const QString &key) const;
    QString unit(const QString &key) const;
    QList<DivideOrderRow> sideRows(bool target) const;
    bool isSideEmpty(bool target) const;
    bool hasPending(bool target, const QString &key) const;
    int pendingGroupCount(bool target) const;

    const QList<DivideGroup> &groups() const { return m_groups; }

private:
    DivideOrderRow makeRow(const DivideGroup &group, int from, int to, int shownFrom, int shownTo,
                           bool isSelected) const;

    QList<DivideGroup> m_groups;
    bool m_isHoreca = false;
};

// A quantity as the list shows it: up to three decimals, no trailing zeros, a decimal comma.
QString formatQuantity(double quantity);

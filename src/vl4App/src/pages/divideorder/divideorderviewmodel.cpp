/*
 * Serves the division screen's rows to QML and loads nothing itself. The page passes a complete
 * list after each change, and data() reads the held rows by role. In the other direction keyAt()
 * turns a clicked position into the key under which the selection finds its group.
 */
#include "divideorderviewmodel.h"

#include "shared/voidfuture.h"

DivideOrderViewModel::DivideOrderViewModel(QObject *parent)
    : AbstractViewModelV2<DivideOrderRow>(Start::Inactive, parent)
{
}

DivideOrderViewModel::~DivideOrderViewModel() = default;

// The page hands the rows over; there is nothing to load.
QFuture<void> DivideOrderViewModel::templateUpdate()
{
    return finishedVoidFuture();
}

int DivideOrderViewModel::rowCount(const QModelIndex &parent) const
{
    return AbstractViewModelV2<DivideOrderRow>::rowCount(parent);
}

// The empty key is what makes the page ignore a click on a position that no longer exists, such as
// row 4 of a list cut to four rows.
QString DivideOrderViewModel::keyAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).key;
}

// An invalid index has row -1 and is caught by the range check. The values were prepared by
// DivideSelection::makeRow(), so nothing is computed here.
QVariant DivideOrderViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const DivideOrderRow &row = m_rows.at(index.row());
    switch (role) {
    case KeyRole: return row.key;
    case NameRole: return row.name;
    case QuantityTextRole: return row.quantityText;
    case AmountRole: return row.amount;
    case IsSelectedRole: return row.isSelected;
    case IsPriceHighlightedRole: return row.isPriceHighlighted;
    case ModifierChipsRole: return row.modifierChips;
    case RrStatusRole: return row.rrStatus;
    case TspiotStatusRole: return row.tspiotStatus;
    case LmchzStatusRole: return row.lmchzStatus;
    case OismStatusRole: return row.oismStatus;
    case HasChipsRole: return row.hasChips;
    case HasBadgesRole: return row.hasBadges;
    default: return {};
    }
}

// Delegates use these names, so renaming one breaks its bindings. A new role also needs its enum
// value and a case in data().
QHash<int, QByteArray> DivideOrderViewModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {NameRole, "name"},
        {QuantityTextRole, "quantityText"},
        {AmountRole, "amount"},
        {IsSelectedRole, "isSelected"},
        {IsPriceHighlightedRole, "isPriceHighlighted"},
        {ModifierChipsRole, "modifierChips"},
        {RrStatusRole, "rrStatus"},
        {TspiotStatusRole, "tspiotStatus"},
        {LmchzStatusRole, "lmchzStatus"},
        {OismStatusRole, "oismStatus"},
        {HasChipsRole, "hasChips"},
        {HasBadgesRole, "hasBadges"},
    };
}

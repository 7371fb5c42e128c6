#include "filterorderviewmodel.h"

#include "orderviewmodel.h"

FilterOrderViewModel::FilterOrderViewModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void FilterOrderViewModel::filterByTerm(QString term)
{
    if (term == m_term)
        return;
    m_term = term;
    invalidate();
}

void FilterOrderViewModel::filterByStatusName(QString name)
{
    if (name == m_statusName)
        return;
    m_statusName = name;
    invalidate();
    emit statusNameChanged();
}

bool FilterOrderViewModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    Q_UNUSED(sourceParent);
    const QModelIndex order = sourceModel()->index(sourceRow, 0);
    if (!m_statusName.isEmpty() && order.data(OrderViewModel::StatusNameRole).toString() != m_statusName)
        return false;
    return m_term.isEmpty() || termMatches(order);
}

// The term is looked for as typed: a phone such as "+7 900" or any other text with signs finds what
// it says, and no term can cost more than a plain text search.
bool FilterOrderViewModel::termMatches(const QModelIndex &order) const
{
    static const int searched[] = {OrderViewModel::ClientFirstnameRole, OrderViewModel::ClientLastnameRole,
                                   OrderViewModel::ClientPatronymicRole, OrderViewModel::OrderNumberRole,
                                   OrderViewModel::TotalAmountRole, OrderViewModel::ClientPhoneRole};
    for (const int role : searched) {
        if (order.data(role).toString().contains(m_term, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

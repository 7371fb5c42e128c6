#include "filterclientmodel.h"

#include "clientviewmodel.h"

FilterClientModel::FilterClientModel(QObject *parent) : QSortFilterProxyModel(parent) {}

FilterClientModel::~FilterClientModel() = default;

void FilterClientModel::filterByTerm(QString lastName)
{
    if (lastName == m_term)
        return;
    m_term = lastName;
    m_phoneTerm = lastName;
    for (const QChar mark : {u'(', u')', u'.', u'-'})
        m_phoneTerm.remove(mark);
    invalidateFilter();
}

// Runs for every guest at each change of the search text, so it compares in place without
// lower-cased copies, and joins the names only for a text with a blank, the only one that can
// match across them.
bool FilterClientModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_term.isEmpty())
        return true;
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const QModelIndex index = source->index(sourceRow, 0);
    const auto field = [&index](int role) { return index.data(role).toString(); };
    const auto has = [](const QString &text, const QString &term) { return text.contains(term, Qt::CaseInsensitive); };

    const QString firstName = field(ClientViewModel::FirstNameRole);
    const QString lastName = field(ClientViewModel::LastNameRole);
    if (has(firstName, m_term) || has(lastName, m_term) || has(field(ClientViewModel::PatronymicRole), m_term)
        || has(field(ClientViewModel::PhoneNumberRole), m_phoneTerm) || has(field(ClientViewModel::EmailRole), m_term))
        return true;
    if (!m_term.contains(QLatin1Char(' ')))
        return false;
    return has(lastName + QLatin1Char(' ') + firstName, m_term) || has(firstName + QLatin1Char(' ') + lastName, m_term);
}

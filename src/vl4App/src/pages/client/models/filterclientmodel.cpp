#include "filterclientmodel.h"

#include "clientviewmodel.h"

FilterClientModel::FilterClientModel(QObject *parent) : QSortFilterProxyModel(parent) {}

FilterClientModel::~FilterClientModel() = default;

void FilterClientModel::filterByTerm(QString lastName)
{
    if (lastName == m_term)
        return;
    m_term = lastName;
    invalidateFilter();
}

bool FilterClientModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_term.isEmpty())
        return true;
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const QModelIndex index = source->index(sourceRow, 0);
    const auto field = [&index](int role) { return index.data(role).toString().toLower(); };
    const QString term = m_term.toLower();
    QString phoneTerm = term;
    for (const QChar mark : {u'(', u')', u'.', u'-'})
        phoneTerm.remove(mark);

    const QString firstName = field(ClientViewModel::FirstNameRole);
    const QString lastName = field(ClientViewModel::LastNameRole);
    return firstName.contains(term) || lastName.contains(term)
        || field(ClientViewModel::PatronymicRole).contains(term)
        || field(ClientViewModel::PhoneNumberRole).contains(phoneTerm)
        || field(ClientViewModel::EmailRole).contains(term)
        || (lastName + QLatin1Char(' ') + firstName).contains(term)
        || (firstName + QLatin1Char(' ') + lastName).contains(term);
}

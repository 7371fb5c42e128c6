#pragma once

#include <QQmlEngine>
#include <QSortFilterProxyModel>
#include <QString>

// The guests whose first name, last name, patronymic, e-mail, phone number or full name (either
// way round) contains the search text, whatever the letter case, in the order of the guest list.
// A phone number typed with brackets, dots and hyphens finds it stored as digits alone.
class FilterClientModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit FilterClientModel(QObject *parent = nullptr);
    ~FilterClientModel() override;

public slots:
    // Takes the whole search text.
    void filterByTerm(QString lastName);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_term;
    // The search text without the marks a phone number may be typed with.
    QString m_phoneTerm;
};

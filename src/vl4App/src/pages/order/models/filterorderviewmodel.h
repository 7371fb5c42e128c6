#pragma once

#include <QQmlEngine>
#include <QSortFilterProxyModel>
#include <QString>

// The order list narrowed by a search term and by an order status, in the source's order. The
// term is plain text found, in any letter case, in the client's first name, last name,
// patronymic or phone, the order number or the total in kopecks; the status must equal the row's
// status name exactly. An empty term or status lets every row pass. Rows the source inserts or
// changes are tested again at once.
class FilterOrderViewModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
    // The status the list is narrowed by; empty for every status.
    Q_PROPERTY(QString statusName READ statusName NOTIFY statusNameChanged FINAL)
public:
    explicit FilterOrderViewModel(QObject *parent = nullptr);

    QString statusName() const { return m_statusName; }

signals:
    void statusNameChanged();

public slots:
    void filterByTerm(QString term);
    void filterByStatusName(QString name);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool termMatches(const QModelIndex &order) const;

    QString m_term;
    QString m_statusName;
};

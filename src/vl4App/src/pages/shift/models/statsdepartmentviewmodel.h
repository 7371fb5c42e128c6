#pragma once

#include "paymentcategoryroles.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QQmlEngine>

// A shift's paid sales by department, as one category "В заведении"; no rows when no department sold.
class StatsDepartmentViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles {
        NameRole = PaymentCategoryRoles::Name,
        TotalMoneyRole = PaymentCategoryRoles::TotalMoney,
        PaymentRole = PaymentCategoryRoles::Payment
    };

    explicit StatsDepartmentViewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Reloads for the shift; a failure is logged and keeps the rows.
    QFuture<void> update(const QString &shiftUuid);

private:
    QList<PaymentCategory> m_categories;
};

#pragma once

#include "logic/generalshiftreportlogic.h"
#include "logic/personalshiftreportlogic.h"
#include "paymentcategoryroles.h"

#include <QAbstractListModel>
#include <QFuture>

// The sections of a shift report: seven from the general report of a shift, or three from a
// waiter's personal report, whichever was applied last.
class StatsPaymentViewModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        NameRole = PaymentCategoryRoles::Name,
        TotalMoneyRole = PaymentCategoryRoles::TotalMoney,
        PaymentRole = PaymentCategoryRoles::Payment,
        VisibleTotalRole = PaymentCategoryRoles::VisibleTotal,
        ColumnsRole = PaymentCategoryRoles::Columns,
        TotalsRole = PaymentCategoryRoles::Totals
    };

    explicit StatsPaymentViewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPersonalReport(const PersonalShiftReportLogic::Report &report);
    void setGeneralReport(const GeneralShiftReportLogic::Report &report);

public slots:
    // Reloads from the general report of the shift; a failure is logged and keeps the rows.
    QFuture<void> update(const QString &shiftUuid);

private:
    QList<PaymentCategory> m_categories;
};

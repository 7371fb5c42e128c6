#pragma once

#include "flows/discount/discountschedule.h"
#include "models/minutetimer.h"

#include <QSortFilterProxyModel>

// The ready discounts a discount dialog offers, in the order of the point's discount list: simple,
// active, not deleted, meant for the dialog's target ("receipt" or "receipt_item") and admitted by
// their schedule at this moment. While its timer runs, the list filters again at every minute.
class DiscountDialogModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    ~DiscountDialogModel() override;

    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void startMinuteTimer();
    Q_INVOKABLE void stopMinuteTimer();

    // For tests: the clock the schedule test and the timer read.
    void setClock(const DiscountSchedule::Clock &clock);
    MinuteTimer &minuteTimer() { return m_timer; }

protected:
    DiscountDialogModel(const QString &target, const QByteArray &descriptionRole, QObject *parent);

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    DiscountSchedule m_schedule;
    MinuteTimer m_timer;
    QString m_target;
    QByteArray m_descriptionRole;
};

// The discounts that may be given to a whole receipt.
class DiscountReceiptViewModel : public DiscountDialogModel
{
    Q_OBJECT
public:
    explicit DiscountReceiptViewModel(QObject *parent = nullptr);
};

// The discounts that may be given to receipt items; the same list for every item.
class DiscountReceiptItemViewModel : public DiscountDialogModel
{
    Q_OBJECT
public:
    explicit DiscountReceiptItemViewModel(QObject *parent = nullptr);
};

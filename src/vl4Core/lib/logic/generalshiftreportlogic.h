#pragma once

#include "logic/reportline.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>

// The figures of one general shift, counted from what was paid on its paid receipts: receipts by
// kind, bonuses, discounts and service fee, money by department, by payment type and by waiter, and
// the cash in the drawer.
class GeneralShiftReportLogic
{
public:
    struct Report
    {
        int number = 0;
        qint64 openedAt = 0; // 0: no such shift
        int saleCount = 0;
        int saleAmount = 0;
        int returnCount = 0;
        int returnAmount = 0;
        int advanceCount = 0;
        int advanceAmount = 0;
        int receiptCount = 0;
        int orderCount = 0;
        int bonusWrittenOff = 0;
        int bonusAccrued = 0;
        int discount = 0;
        int serviceFee = 0;
        QList<ReportLine> departments; // by name, the line without department last
        QList<ReportLine> cashPayments;
        QList<ReportLine> otherPayments;
        QMap<QString, int> waiters;
        int openingCash = 0;
        int cashIncome = 0;
        int cashRefund = 0;
        int cashDeposits = 0;
        int cashWithdrawals = 0;
        int cashInDrawer = 0;
        int total = 0;
    };

    explicit GeneralShiftReportLogic(const QString &uuid);

    // Runs collectReport on the global thread pool.
    QFuture<Report> report() const;

    // Runs the report's statements one after another on the calling thread; throws the
    // DBException of the first statement that fails.
    static Report collectReport(const QString &shiftUuid);

    // The name of the line for money of items without a department (and of advances).
    static QString noDepartmentName();

private:
    QString m_uuid;
};

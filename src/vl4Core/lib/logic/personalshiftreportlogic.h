#pragma once

#include "logic/reportline.h"

#include <QFuture>
#include <QList>
#include <QSqlQuery>
#include <QString>

// The figures of one waiter's personal shift: the waiter's receipts of the parent general shift,
// limited to the personal shift's period (open shifts run to the end of time).
class PersonalShiftReportLogic
{
public:
    struct Report
    {
        int number = 0;
        qint64 openedAt = 0; // 0: no such shift
        qint64 closedAt = 0; // 0: still open
        QString waiter;
        int salesAmount = 0;
        QList<ReportLine> salesPayments; // cash, then non-cash
        int refundCount = 0;
        int refundAmount = 0;
        int writeOffCount = 0;
        int writeOffAmount = 0;
        int orderCount = 0;
        int guestCount = 0;
        int receiptCount = 0;
        int revenue = 0;
        QList<ReportLine> netPayments; // cash, then non-cash, refunds taken off
    };

    explicit PersonalShiftReportLogic(const QString &uuid);

    // Runs collectReport on the global thread pool.
    QFuture<Report> report() const;

    // Runs the report's statements one after another on the calling thread; throws the
    // DBException of the first statement that fails.
    static Report collectReport(const QString &shiftUuid);
    // Runs `statement` behind the prefix that names the period and the waiter's receipts.
    static QSqlQuery execWithPeriod(const QString &shiftUuid, const QString &statement);

private:
    QString m_uuid;
};

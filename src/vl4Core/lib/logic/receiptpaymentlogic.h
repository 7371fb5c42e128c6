#pragma once

#include "models/entity/receiptpayment.h"

#include <QFuture>
#include <QList>
#include <QString>

// The query object of one receipt payment.
class ReceiptPaymentLogic
{
public:
    explicit ReceiptPaymentLogic(const QString &uuid);

    // Every live payment of the database.
    QFuture<QList<ReceiptPayment>> receiptPayments() const;
    // The bound payment, a removed one included.
    QFuture<ReceiptPayment> receiptPayment() const;
    QFuture<QList<ReceiptPayment>> listByReceipts(const QList<QString> &receiptUuids) const;
    QFuture<QList<ReceiptPayment>> byReceipt(const QString &receiptUuid) const;

private:
    QString m_uuid;
};

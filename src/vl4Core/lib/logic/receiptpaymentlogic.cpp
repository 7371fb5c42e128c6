/*
 * Reads payment rows by three keys: the bound payment uuid, a list of receipts or one receipt,
 * besides an unfiltered listing. Only receiptPayment() uses the uuid from the constructor, so the
 * other methods give the same result whichever payment the object was made for.
 */
#include "logic/receiptpaymentlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"

ReceiptPaymentLogic::ReceiptPaymentLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QFuture<QList<ReceiptPayment>> ReceiptPaymentLogic::receiptPayments() const
{
    return LogicQuery::list<ReceiptPayment>(
        QStringLiteral(" SELECT rp.*  FROM receipt_payment rp  WHERE rp.deleted_at IS NULL"), {});
}

QFuture<ReceiptPayment> ReceiptPaymentLogic::receiptPayment() const
{
    return LogicQuery::first<ReceiptPayment>(QStringLiteral("SELECT rp.* FROM receipt_payment rp WHERE rp.uuid = ?"),
                                             {m_uuid});
}

QFuture<QList<ReceiptPayment>> ReceiptPaymentLogic::listByReceipts(const QList<QString> &receiptUuids) const
{
    // Starts empty and is filled by sqlValueList() while the statement is built, so it must be
    // passed on only afterwards. The left join to payment_type filters nothing: a payment with an
    // unknown type is still listed.
    QVariantList values;
    const QString statement = QStringLiteral("SELECT rp.* FROM receipt_payment rp"
                                             " LEFT JOIN payment_type pt ON pt.id = rp.payment_type_id"
                                             " WHERE rp.receipt_uuid IN (%1) AND rp.deleted_at IS NULL")
                                  .arg(sqlValueList(receiptUuids, values));
    return LogicQuery::list<ReceiptPayment>(statement, values);
}

QFuture<QList<ReceiptPayment>> ReceiptPaymentLogic::byReceipt(const QString &receiptUuid) const
{
    return LogicQuery::list<ReceiptPayment>(
        QStringLiteral("SELECT rp.* FROM receipt_payment rp WHERE rp.receipt_uuid = ? AND rp.deleted_at IS NULL"),
        {receiptUuid});
}

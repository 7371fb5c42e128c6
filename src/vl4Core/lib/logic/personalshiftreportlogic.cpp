/*
 * Builds the figures of a personal shift as a slice of its parent shift: receipts belong to it by
 * parent shift and creator, and its opening and closing times then pick the events. report() moves
 * the work to a pool thread, where collectReport() reads the shift row, stops if there is none,
 * and sends each figure's statement through execWithPeriod(), which puts the shared selections in
 * front. Figures are dated by different events, such as an item's creation or its deletion, so
 * sales and payments need not agree.
 */
#include "logic/personalshiftreportlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "shared/epochseconds.h"
#include "shared/sql/asyncsqlquery.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent>


namespace {

// The context is spelled out because a free function has no tr() of its own; it must stay the same
// for existing translations to be found.
QString cashName()
{
    return QCoreApplication::translate("PersonalShiftReportLogic", "Наличные");
}

QString nonCashName()
{
    return QCoreApplication::translate("PersonalShiftReportLogic", "Безналичные");
}

// Gives 0 both for no row and for a NULL value.
int firstInt(QSqlQuery query, const QString &column)
{
    return LogicQuery::firstValue(query, column).toInt();
}

} // namespace

PersonalShiftReportLogic::PersonalShiftReportLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QFuture<PersonalShiftReportLogic::Report> PersonalShiftReportLogic::report() const
{
    // The lambda copies the uuid instead of capturing this, so the logic object may be destroyed
    // before the work runs.
    return QtConcurrent::run(QThreadPool::globalInstance(), [uuid = m_uuid] { return collectReport(uuid); });
}

// The prefix holds the single placeholder and only one value is bound, so `statement` must not
// contain a placeholder of its own. `period` has one row for the shift, so joining it multiplies
// nothing, and no row for an unknown shift. Only `refund` is already limited to the period;
// statements over the other selections must add their own BETWEEN. `waiter_receipt` still includes
// unpaid and deleted receipts.
QSqlQuery PersonalShiftReportLogic::execWithPeriod(const QString &shiftUuid, const QString &statement)
{
    // An open shift ends at a moment that sorts after every stored ISO time.
    static const QString prefix = QStringLiteral(
        "WITH period AS (  SELECT parent_uuid, user_id, created_at AS opened_at, "
        "  IFNULL(closed_at, '9999-12-31T23:59:59.999Z') AS closed_at   FROM shift WHERE uuid = ?), "
        "waiter_receipt AS (  SELECT receipt.* FROM receipt, period   WHERE receipt.shift_uuid = period.parent_uuid "
        "  AND receipt.created_by = period.user_id), "
        "sale AS (  SELECT * FROM waiter_receipt   WHERE type = 'full' AND is_paid = 1 AND deleted_at IS NULL), "
        "paid AS (  SELECT * FROM waiter_receipt "
        "  WHERE type IN ('full', 'advance', 'pre_payment') AND is_paid = 1 AND deleted_at IS NULL), "
        "refund AS (  SELECT waiter_receipt.* FROM waiter_receipt, period   WHERE waiter_receipt.type = 'return' "
        "  AND waiter_receipt.is_paid = 1 AND waiter_receipt.deleted_at IS NULL "
        "  AND waiter_receipt.created_at BETWEEN period.opened_at AND period.closed_at) ");
    return AsyncSQLQuery::exec(prefix + statement, {sqlText(shiftUuid)}).result();
}

PersonalShiftReportLogic::Report PersonalShiftReportLogic::collectReport(const QString &shiftUuid)
{
    Report report;
    QSqlQuery header =
        AsyncSQLQuery::exec(QStringLiteral("SELECT shift.number, shift.created_at, shift.closed_at, "
                                           "user_general.firstname, user_general.lastname FROM shift "
                                           "LEFT JOIN user_general ON user_general.id = shift.user_id "
                                           "WHERE shift.uuid = ?"),
                            {sqlText(shiftUuid)})
            .result();
    if (!header.first())
        return report;
    report.number = header.value(QStringLiteral("number")).toInt();
    report.openedAt = variantToEpochSeconds(header.value(QStringLiteral("created_at")));
    report.closedAt = variantToEpochSeconds(header.value(QStringLiteral("closed_at")));
    // Trimming drops the separating space when either name is missing, and leaves an empty text
    // when the shift has no matching user.
    report.waiter = (header.value(QStringLiteral("lastname")).toString() + u' '
                     + header.value(QStringLiteral("firstname")).toString())
                        .trimmed();

    // The item's creation time decides, not the receipt's: a receipt begun before the period adds
    // only the items entered within it.
    report.salesAmount = firstInt(
        execWithPeriod(shiftUuid, QStringLiteral(
                                      "SELECT IFNULL(SUM(receipt_item.total), 0) AS amount FROM receipt_item "
                                      "JOIN sale ON sale.uuid = receipt_item.receipt_uuid JOIN period "
                                      "WHERE receipt_item.deleted_at IS NULL "
                                      "AND receipt_item.created_at BETWEEN period.opened_at AND period.closed_at")),
        QStringLiteral("amount"));

    int cash = 0;
    int nonCash = 0;
    // Advances and pre-payments count here but not in the sales amount. The left join keeps
    // payments whose type row is missing.
    QSqlQuery payments = execWithPeriod(
        shiftUuid,
        QStringLiteral("SELECT IFNULL(payment_type.name, '') AS name, payment_type.type, "
                       "SUM(receipt_payment.amount) AS amount FROM receipt_payment "
                       "JOIN paid ON paid.uuid = receipt_payment.receipt_uuid JOIN period "
                       "LEFT JOIN payment_type ON payment_type.id = receipt_payment.payment_type_id "
                       "WHERE receipt_payment.deleted_at IS NULL "
                       "AND receipt_payment.created_at BETWEEN period.opened_at AND period.closed_at "
                       "GROUP BY receipt_payment.payment_type_id ORDER BY name"));
    while (payments.next()) {
        const int amount = payments.value(QStringLiteral("amount")).toInt();
        // Whatever is not exactly "cash", a missing type included, counts as non-cash: groups of
        // cash 500, card 300 and untyped 200 give 500 and 500.
        if (payments.value(QStringLiteral("type")).toString() == QLatin1String("cash"))
            cash += amount;
        else
            nonCash += amount;
    }
    report.salesPayments = {{cashName(), cash}, {nonCashName(), nonCash}};

    // Payments are summed in subqueries because a join would repeat a receipt for each payment and
    // inflate COUNT(*). A return paid 100 in cash and 200 by card plus one without payments gives
    // count 2, paid 300, cash 100.
    QSqlQuery refunds = execWithPeriod(
        shiftUuid,
        QStringLiteral("SELECT COUNT(*) AS count, IFNULL(SUM((SELECT SUM(amount) FROM receipt_payment "
                       "  WHERE receipt_uuid = refund.uuid AND deleted_at IS NULL)), 0) AS paid, "
                       "IFNULL(SUM((SELECT SUM(receipt_payment.amount) FROM receipt_payment "
                       "  JOIN payment_type ON payment_type.id = receipt_payment.payment_type_id "
                       "  WHERE receipt_payment.receipt_uuid = refund.uuid "
                       "  AND receipt_payment.deleted_at IS NULL   AND payment_type.type = 'cash')), 0) AS cash "
                       "FROM refund"));
    int refundPaid = 0;
    int refundCash = 0;
    if (refunds.first()) {
        refundPaid = refunds.value(QStringLiteral("paid")).toInt();
        refundCash = refunds.value(QStringLiteral("cash")).toInt();
        report.refundCount = refunds.value(QStringLiteral("count")).toInt();
    }
    report.refundAmount = refundPaid;

    // A write-off is an item deleted within the period with a reason given; the comparison with ''
    // also drops NULL reasons. The receipt's type and paid state do not matter.
    QSqlQuery writeOffs = execWithPeriod(
        shiftUuid,
        QStringLiteral("SELECT COUNT(*) AS count, IFNULL(SUM(receipt_item.total), 0) AS amount FROM receipt_item "
                       "JOIN waiter_receipt ON waiter_receipt.uuid = receipt_item.receipt_uuid JOIN period "
                       "WHERE receipt_item.deleted_at BETWEEN period.opened_at AND period.closed_at "
                       "AND receipt_item.warehouse_writeoff_reason_uuid <> ''"));
    if (writeOffs.first()) {
        report.writeOffCount = writeOffs.value(QStringLiteral("count")).toInt();
        report.writeOffAmount = writeOffs.value(QStringLiteral("amount")).toInt();
    }

    // IN counts an order once however many sale receipts it has, so its guests are not added
    // twice.
    QSqlQuery orders = execWithPeriod(
        shiftUuid, QStringLiteral("SELECT COUNT(*) AS count, IFNULL(SUM(number_guests), 0) AS guests FROM `order` "
                                  "WHERE uuid IN (SELECT sale.order_uuid FROM sale, period "
                                  "  WHERE sale.created_at BETWEEN period.opened_at AND period.closed_at)"));
    if (orders.first()) {
        report.orderCount = orders.value(QStringLiteral("count")).toInt();
        report.guestCount = orders.value(QStringLiteral("guests")).toInt();
    }

    // An advance and the final receipt of the same order count separately, and returns add to the
    // number: 5 paid receipts and 1 return give 6.
    report.receiptCount =
        firstInt(execWithPeriod(shiftUuid, QStringLiteral("SELECT (SELECT COUNT(*) FROM paid, period "
                                                          "  WHERE paid.created_at BETWEEN period.opened_at "
                                                          "AND period.closed_at) + (SELECT COUNT(*) FROM refund) "
                                                          "AS count")),
                 QStringLiteral("count"));

    report.revenue = cash + nonCash - refundPaid;
    // The non-cash part of the refunds is what remains after the cash part, so both lines add up
    // to the revenue: cash 1000, non-cash 500 and refunds of 300 with 100 in cash give 900 and
    // 300, together 1200.
    report.netPayments = {{cashName(), cash - refundCash}, {nonCashName(), nonCash - (refundPaid - refundCash)}};
    return report;
}

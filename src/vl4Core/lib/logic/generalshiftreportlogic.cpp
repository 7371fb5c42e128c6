#include "logic/generalshiftreportlogic.h"

#include "logic/logicquery.h"
#include "logic/sqlbinding.h"
#include "models/entity/sqlrowreader.h"
#include "shared/epochseconds.h"
#include "shared/exceptions/dbexception.h"
#include "shared/sql/asyncsqlquery.h"

#include <QCoreApplication>
#include <QException>
#include <QFutureInterface>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlResult>
#include <QStringList>
#include <QThreadPool>
#include <QUnhandledException>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>


namespace {

// One department line of a receipt: the department's slot in DepartmentTotals and the items' amount.
struct DepartmentLine
{
    int slot = 0;
    int amount = 0;
};

// What the report keeps of one paid receipt while it runs.
struct ReceiptSummary
{
    bool isReturn = false;
    bool isAdvance = false;
    int cash = 0;
    int cashless = 0;
    int expenseBonus = 0;
    int replenishmentBonus = 0;
    int discount = 0;
    int serviceFee = 0;
    QString waiter;
    QList<DepartmentLine> departments;
};

// Money by department name while the report runs. Each name gets a slot once, and the receipts'
// lines carry the slot, so the spreading over thousands of lines never compares names.
class DepartmentTotals
{
public:
    int slotOf(const QString &name)
    {
        const auto found = m_slots.constFind(name);
        if (found != m_slots.cend())
            return found.value();
        const int slot = int(m_names.size());
        m_slots.insert(name, slot);
        m_names.append(name);
        m_amounts.append(0);
        m_entered.append(false);
        return slot;
    }

    // A department is entered even when it gets 0.
    void add(int slot, qint64 amount)
    {
        m_amounts[slot] += amount;
        m_entered[slot] = true;
    }

    QMap<QString, qint64> byName() const
    {
        QMap<QString, qint64> totals;
        for (qsizetype slot = 0; slot < m_names.size(); ++slot) {
            if (m_entered.at(slot))
                totals.insert(m_names.at(slot), m_amounts.at(slot));
        }
        return totals;
    }

private:
    QHash<QString, int> m_slots;
    QStringList m_names;
    QList<qint64> m_amounts;
    QList<bool> m_entered;
};

// The paid, live receipts of the shift, of every type; each statement below sees the same ones.
const QString receiptCondition =
    QStringLiteral("receipt.shift_uuid = ? AND receipt.is_paid = 1 AND receipt.deleted_at IS NULL");

// Runs one statement of the report on this thread and hands the executed query to `read`, which
// reads the rows straight from it (no copy of the whole result); throws the statement's DBException.
void forRows(const QString &sql, const QVariantList &values, const std::function<void(QSqlQuery &)> &read)
{
    AsyncSQLQuery::execRead(sql, values, read).waitForFinished();
}

void forRows(const QString &sql, const QString &shiftUuid, const std::function<void(QSqlQuery &)> &read)
{
    forRows(sql, {sqlText(shiftUuid)}, read);
}

// The columns of a statement's rows by name, found once for all of them.
class Columns
{
public:
    explicit Columns(const QSqlQuery &query) : m_query(query), m_columns(query.record()) {}

    int index(const QString &name) const { return m_columns.indexOf(name); }
    QVariant value(int index) const { return index < 0 ? QVariant() : m_query.value(index); }
    int toInt(int index) const { return sqlInt(value(index)); }
    bool toBool(int index) const { return sqlBool(value(index)); }

private:
    const QSqlQuery &m_query;
    SqlColumns m_columns;
};

// The rows of an executed statement read straight from its SQLite statement, each value as the Qt
// driver gives it and QVariant (or sqlInt, sqlBool) reads it, instead of having the driver copy every
// column of every row into variants first: the report walks some ten rows per receipt of a shift.
// The driver's exec() has already stepped to the first row, which is read in place.
class StatementRows
{
public:
    explicit StatementRows(QSqlQuery &query) : m_columns(query.record())
    {
        const QVariant handle = query.result() ? query.result()->handle() : QVariant();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
            m_statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
        if (!m_statement)
            throw DBException(QSqlError(QStringLiteral("Driver not loaded"), QStringLiteral("Driver not loaded"),
                                        QSqlError::ConnectionError));
    }

    int index(const QString &name) const { return m_columns.indexOf(name); }

    bool next()
    {
        if (m_first) {
            m_first = false;
            return sqlite3_data_count(m_statement) > 0;
        }
        const int stepped = sqlite3_step(m_statement);
        if (stepped == SQLITE_ROW)
            return true;
        if (stepped == SQLITE_DONE)
            return false;
        sqlite3 *handle = sqlite3_db_handle(m_statement);
        throw DBException(QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                                    QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(handle))),
                                    QSqlError::ConnectionError, QString::number(stepped)));
    }

    int type(int column) const { return column < 0 ? SQLITE_NULL : sqlite3_column_type(m_statement, column); }

    // The text of a TEXT column as SQLite stores it (UTF-8); only for type() SQLITE_TEXT.
    QByteArray rawText(int column) const
    {
        return QByteArray::fromRawData(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                       sqlite3_column_bytes(m_statement, column));
    }

    QString text(int column) const
    {
        switch (type(column)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, column)).toString();
        case SQLITE_BLOB:
            return QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                     sqlite3_column_bytes(m_statement, column));
        default:
            return QString(static_cast<const QChar *>(sqlite3_column_text16(m_statement, column)),
                           sqlite3_column_bytes16(m_statement, column) / qsizetype(sizeof(QChar)));
        }
    }

    int toInt(int column) const
    {
        switch (type(column)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            return int(sqlite3_column_int64(m_statement, column));
        default:
            return variant(column).toInt();
        }
    }

    // An INTEGER column's value; only for type() SQLITE_INTEGER.
    qint64 toInt64(int column) const { return sqlite3_column_int64(m_statement, column); }

    bool toBool(int column) const
    {
        switch (type(column)) {
        case SQLITE_NULL:
            return false;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(m_statement, column) != 0;
        default:
            return variant(column).toBool();
        }
    }

private:
    // A value other than NULL or an integer as the driver's variant holds it.
    QVariant variant(int column) const
    {
        if (type(column) == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(m_statement, column));
        if (type(column) == SQLITE_BLOB)
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                       sqlite3_column_bytes(m_statement, column)));
        return QVariant(text(column));
    }

    SqlColumns m_columns;
    sqlite3_stmt *m_statement = nullptr;
    bool m_first = true;
};

// Texts that repeat over many rows (names of waiters and departments) made once for each stored
// text: rows with the same stored text read the same.
template <typename Value>
class TextCache
{
public:
    template <typename Make>
    Value valueOf(const StatementRows &rows, int column, const Make &make)
    {
        if (rows.type(column) != SQLITE_TEXT)
            return make(rows.text(column));
        const QByteArray stored = rows.rawText(column);
        const auto found = m_values.constFind(stored);
        if (found != m_values.cend())
            return found.value();
        // The stored bytes are copied before the text is read, which may convert them in place.
        const QByteArray key(stored.constData(), stored.size());
        const Value value = make(rows.text(column));
        m_values.insert(key, value);
        return value;
    }

private:
    QHash<QByteArray, Value> m_values;
};

// Spreads the paid amount of a receipt over its department lines by their weights; the last line
// (or the first, when the weights sum to 0) takes what rounding left.
void spreadOverDepartments(const ReceiptSummary &summary, int sign, int noDepartmentSlot,
                           DepartmentTotals &byDepartment)
{
    const qint64 paid = qint64(summary.cash) + summary.cashless;
    if (summary.isAdvance || summary.departments.isEmpty()) {
        byDepartment.add(noDepartmentSlot, sign * paid);
        return;
    }
    qint64 weights = 0;
    for (const DepartmentLine &line : summary.departments)
        weights += line.amount;
    qint64 given = 0;
    for (qsizetype i = 0; i < summary.departments.size(); ++i) {
        const DepartmentLine &line = summary.departments.at(i);
        const bool last = i == summary.departments.size() - 1;
        const qint64 share = (last || weights == 0) ? paid - given : qint64(line.amount) * paid / weights;
        given += share;
        byDepartment.add(line.slot, sign * share);
    }
}

// The money of the receipts by payment type and each receipt's cash and cashless money, counted by
// SQLite over the payments in two statements: for payments whose type or amount is stored as
// something other than a whole number, which the report sums as SQLite does.
void readPaymentsBySql(const QString &shiftUuid, QHash<QString, ReceiptSummary> &summaries,
                       GeneralShiftReportLogic::Report &report)
{
    forRows(QStringLiteral("SELECT receipt_payment.receipt_uuid, "
                           "SUM(CASE WHEN payment_type.type = 'cash' THEN receipt_payment.amount ELSE 0 END) AS cash, "
                           "SUM(CASE WHEN payment_type.type = 'cash' THEN 0 ELSE receipt_payment.amount END) "
                           "AS cashless FROM receipt_payment JOIN receipt ON receipt.uuid = receipt_payment.receipt_uuid "
                           "LEFT JOIN payment_type ON payment_type.id = receipt_payment.payment_type_id "
                           "WHERE %1 AND receipt_payment.deleted_at IS NULL GROUP BY receipt_payment.receipt_uuid")
                .arg(receiptCondition),
            shiftUuid, [&](QSqlQuery &payments) {
                StatementRows row(payments);
                const int receiptUuid = row.index(QStringLiteral("receipt_uuid"));
                const int cash = row.index(QStringLiteral("cash"));
                const int cashless = row.index(QStringLiteral("cashless"));
                while (row.next()) {
                    auto it = summaries.find(row.text(receiptUuid));
                    if (it == summaries.end())
                        continue;
                    it->cash = row.toInt(cash);
                    it->cashless = row.toInt(cashless);
                }
            });

    forRows(QStringLiteral("SELECT name, type, SUM(amount) AS amount FROM (SELECT id, name, type, 0 AS amount "
                           "FROM payment_type WHERE is_active = 1 AND deleted_at IS NULL UNION ALL "
                           "SELECT receipt_payment.payment_type_id, IFNULL(payment_type.name, ''), "
                           "IFNULL(payment_type.type, ''), CASE WHEN receipt.type = 'return' "
                           "THEN -receipt_payment.amount ELSE receipt_payment.amount END "
                           "FROM receipt_payment JOIN receipt ON receipt.uuid = receipt_payment.receipt_uuid "
                           "LEFT JOIN payment_type ON payment_type.id = receipt_payment.payment_type_id "
                           "WHERE %1 AND receipt_payment.deleted_at IS NULL) GROUP BY id "
                           "ORDER BY CASE WHEN type = 'cash' THEN 0 ELSE 1 END, name, id")
                .arg(receiptCondition),
            shiftUuid, [&](QSqlQuery &paymentTypes) {
                const Columns row(paymentTypes);
                const int name = row.index(QStringLiteral("name"));
                const int amount = row.index(QStringLiteral("amount"));
                const int type = row.index(QStringLiteral("type"));
                while (paymentTypes.next()) {
                    const ReportLine line{row.value(name).toString(), row.toInt(amount)};
                    if (row.value(type).toString() == QLatin1String("cash"))
                        report.cashPayments.append(line);
                    else
                        report.otherPayments.append(line);
                }
            });
}

// One line of the money by payment type while it is counted: a type listed for the point, or paid
// with on a receipt of the shift.
struct PaymentTypeLine
{
    std::optional<qint64> id; // none for payments without a type
    QString name;
    QString type;
    qint64 amount = 0;
};

// The payments of the shift's receipts read once, summed by SQLite for each receipt and payment type:
// each receipt's cash and cashless money and, with the types of the point, the money by payment type,
// ordered as the report lists it (cash first, then by name as SQLite compares texts, then by id).
void readPayments(const QString &shiftUuid, QHash<QString, ReceiptSummary> &summaries,
                  GeneralShiftReportLogic::Report &report)
{
    struct ReceiptMoney
    {
        qint64 cash = 0;
        qint64 cashless = 0;
    };
    QHash<QString, ReceiptMoney> money;
    QMap<qint64, qint64> byType;
    std::optional<qint64> untyped; // the money of payments without a type, once there is any
    bool wholeNumbers = true;
    forRows(QStringLiteral("SELECT receipt_payment.receipt_uuid, receipt.type = 'return' AS is_return, "
                           "receipt_payment.payment_type_id, payment_type.type = 'cash' AS is_cash, "
                           "SUM(receipt_payment.amount) AS amount FROM receipt_payment "
                           "JOIN receipt ON receipt.uuid = receipt_payment.receipt_uuid "
                           "LEFT JOIN payment_type ON payment_type.id = receipt_payment.payment_type_id "
                           "WHERE %1 AND receipt_payment.deleted_at IS NULL "
                           "GROUP BY receipt_payment.receipt_uuid, receipt_payment.payment_type_id")
                .arg(receiptCondition),
            shiftUuid, [&](QSqlQuery &payments) {
                StatementRows row(payments);
                const int receiptUuid = row.index(QStringLiteral("receipt_uuid"));
                const int isReturn = row.index(QStringLiteral("is_return"));
                const int typeId = row.index(QStringLiteral("payment_type_id"));
                const int isCash = row.index(QStringLiteral("is_cash"));
                const int amount = row.index(QStringLiteral("amount"));
                while (wholeNumbers && row.next()) {
                    const int idType = row.type(typeId);
                    const int amountType = row.type(amount);
                    if ((idType != SQLITE_INTEGER && idType != SQLITE_NULL)
                        || (amountType != SQLITE_INTEGER && amountType != SQLITE_NULL)) {
                        wholeNumbers = false;
                        break;
                    }
                    const qint64 paid = amountType == SQLITE_NULL ? 0 : row.toInt64(amount);
                    ReceiptMoney &receipt = money[row.text(receiptUuid)];
                    (row.toBool(isCash) ? receipt.cash : receipt.cashless) += paid;
                    const qint64 signedPaid = row.toBool(isReturn) ? -paid : paid;
                    if (idType == SQLITE_NULL)
                        untyped = untyped.value_or(0) + signedPaid;
                    else
                        byType[row.toInt64(typeId)] += signedPaid;
                }
            });
    if (!wholeNumbers) {
        readPaymentsBySql(shiftUuid, summaries, report);
        return;
    }
    for (auto it = money.cbegin(); it != money.cend(); ++it) {
        const auto summary = summaries.find(it.key());
        if (summary == summaries.end())
            continue;
        summary->cash = int(it->cash);
        summary->cashless = int(it->cashless);
    }

    // The point's payment types: the listed ones have a line even without money, the others name
    // the lines of the money paid with them.
    QList<PaymentTypeLine> lines;
    QHash<qint64, PaymentTypeLine> known;
    forRows(QStringLiteral("SELECT id, name, type, is_active = 1 AND deleted_at IS NULL AS listed FROM payment_type"),
            QVariantList(), [&](QSqlQuery &types) {
                StatementRows row(types);
                const int id = row.index(QStringLiteral("id"));
                const int name = row.index(QStringLiteral("name"));
                const int type = row.index(QStringLiteral("type"));
                const int listed = row.index(QStringLiteral("listed"));
                while (row.next()) {
                    const int idType = row.type(id);
                    if (idType != SQLITE_INTEGER && idType != SQLITE_NULL) {
                        wholeNumbers = false;
                        break;
                    }
                    PaymentTypeLine line{idType == SQLITE_NULL ? std::nullopt : std::optional(row.toInt64(id)),
                                         row.text(name), row.text(type), 0};
                    if (line.id)
                        known.insert(*line.id, line);
                    if (row.toBool(listed))
                        lines.append(line);
                }
            });
    if (!wholeNumbers) {
        readPaymentsBySql(shiftUuid, summaries, report);
        return;
    }
    // A type listed twice (only a missing id can be) is one line.
    QList<PaymentTypeLine> grouped;
    for (const PaymentTypeLine &line : std::as_const(lines)) {
        const bool seen = std::any_of(grouped.cbegin(), grouped.cend(),
                                      [&](const PaymentTypeLine &other) { return other.id == line.id; });
        if (!seen)
            grouped.append(line);
    }
    const auto lineOf = [&](const std::optional<qint64> &id) -> PaymentTypeLine & {
        for (PaymentTypeLine &line : grouped) {
            if (line.id == id)
                return line;
        }
        // Paid with a type the point does not list: named as the type is, if it exists at all.
        PaymentTypeLine line{id, QString(), QString(), 0};
        if (id) {
            const auto found = known.constFind(*id);
            if (found != known.cend()) {
                line.name = found->name;
                line.type = found->type;
            }
        }
        grouped.append(line);
        return grouped.last();
    };
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        lineOf(it.key()).amount += it.value();
    if (untyped)
        lineOf(std::nullopt).amount += *untyped;

    const auto isCashLine = [](const PaymentTypeLine &line) { return line.type == QLatin1String("cash"); };
    std::sort(grouped.begin(), grouped.end(), [&](const PaymentTypeLine &a, const PaymentTypeLine &b) {
        if (isCashLine(a) != isCashLine(b))
            return isCashLine(a);
        const QByteArray aName = a.name.toUtf8();
        const QByteArray bName = b.name.toUtf8();
        if (aName != bName)
            return aName < bName;
        return a.id < b.id; // a missing id first, as SQLite orders NULL
    });
    for (const PaymentTypeLine &line : std::as_const(grouped)) {
        const ReportLine reportLine{line.name, int(line.amount)};
        if (isCashLine(line))
            report.cashPayments.append(reportLine);
        else
            report.otherPayments.append(reportLine);
    }
}

} // namespace

GeneralShiftReportLogic::GeneralShiftReportLogic(const QString &uuid)
    : m_uuid(uuid)
{
}

QString GeneralShiftReportLogic::noDepartmentName()
{
    return QCoreApplication::translate("GeneralShiftReportLogic", "<Без цеха>");
}

QFuture<GeneralShiftReportLogic::Report> GeneralShiftReportLogic::report() const
{
    // Started as a plain pool task rather than through QtConcurrent, whose task a GUI thread waiting
    // on the future would take back and run itself, statements and all.
    QFutureInterface<Report> promise;
    promise.reportStarted();
    QFuture<Report> future = promise.future();
    QThreadPool::globalInstance()->start([promise, uuid = m_uuid]() mutable {
        try {
            promise.reportResult(collectReport(uuid));
        } catch (const QException &failure) {
            promise.reportException(failure);
        } catch (...) {
            promise.reportException(QUnhandledException(std::current_exception()));
        }
        promise.reportFinished();
    });
    return future;
}

GeneralShiftReportLogic::Report GeneralShiftReportLogic::collectReport(const QString &shiftUuid)
{
    Report report;
    bool found = false;
    forRows(QStringLiteral("SELECT number, created_at, created_amount FROM shift WHERE uuid = ?"), shiftUuid,
            [&](QSqlQuery &header) {
                if (!header.next())
                    return;
                found = true;
                const Columns row(header);
                report.number = row.value(row.index(QStringLiteral("number"))).toInt();
                report.openedAt = variantToEpochSeconds(row.value(row.index(QStringLiteral("created_at"))));
                report.openingCash = row.value(row.index(QStringLiteral("created_amount"))).toInt();
            });
    if (!found)
        return report;

    QHash<QString, ReceiptSummary> summaries;
    QSet<QString> orders;

    forRows(QStringLiteral("SELECT receipt.uuid, receipt.order_uuid, receipt.type = 'return' AS is_return, "
                           "IFNULL(origin.type, receipt.type) IN ('advance', 'pre_payment') AS is_advance, "
                           "TRIM(IFNULL(user_general.lastname, '') || ' ' || IFNULL(user_general.firstname, '')) "
                           "AS waiter FROM receipt LEFT JOIN receipt origin ON origin.uuid = receipt.return_uuid "
                           "LEFT JOIN user_general ON user_general.id = receipt.created_by WHERE %1")
                .arg(receiptCondition),
            shiftUuid, [&](QSqlQuery &receipts) {
                StatementRows row(receipts);
                const int uuid = row.index(QStringLiteral("uuid"));
                const int isReturn = row.index(QStringLiteral("is_return"));
                const int isAdvance = row.index(QStringLiteral("is_advance"));
                const int waiter = row.index(QStringLiteral("waiter"));
                const int orderUuid = row.index(QStringLiteral("order_uuid"));
                TextCache<QString> waiters;
                const auto asIs = [](const QString &text) { return text; };
                while (row.next()) {
                    ReceiptSummary &summary = summaries[row.text(uuid)];
                    summary.isReturn = row.toBool(isReturn);
                    summary.isAdvance = row.toBool(isAdvance);
                    summary.waiter = waiters.valueOf(row, waiter, asIs);
                    const QString order = row.text(orderUuid);
                    if (!order.isEmpty())
                        orders.insert(order);
                }
            });

    readPayments(shiftUuid, summaries, report);

    const QString noDepartment = noDepartmentName();
    DepartmentTotals departmentTotals;
    const int noDepartmentSlot = departmentTotals.slotOf(noDepartment);
    forRows(QStringLiteral("SELECT receipt_item.receipt_uuid, department.name, SUM(receipt_item.total) AS amount, "
                           "SUM(receipt_item.expense_bonus) AS expense_bonus, "
                           "SUM(receipt_item.replenishment_bonus) AS replenishment_bonus, "
                           "SUM(receipt_item.discount_amount + receipt_item.discount_receipt) AS discount, "
                           "SUM(receipt_item.service_fee_amount) AS service_fee "
                           "FROM receipt_item JOIN receipt ON receipt.uuid = receipt_item.receipt_uuid "
                           "LEFT JOIN menu ON menu.id = receipt_item.menu_id "
                           "LEFT JOIN department ON department.id = menu.department_id "
                           "WHERE %1 AND receipt_item.deleted_at IS NULL "
                           "GROUP BY receipt_item.receipt_uuid, menu.department_id")
                .arg(receiptCondition),
            shiftUuid, [&](QSqlQuery &departments) {
                StatementRows row(departments);
                const int receiptUuid = row.index(QStringLiteral("receipt_uuid"));
                const int name = row.index(QStringLiteral("name"));
                const int amount = row.index(QStringLiteral("amount"));
                const int expenseBonus = row.index(QStringLiteral("expense_bonus"));
                const int replenishmentBonus = row.index(QStringLiteral("replenishment_bonus"));
                const int discount = row.index(QStringLiteral("discount"));
                const int serviceFee = row.index(QStringLiteral("service_fee"));
                // The lines of one receipt mostly come one after another: its summary is looked up
                // once, when the stored uuid changes, and a department's slot once for its name.
                QByteArray lastUuid;
                bool looked = false;
                ReceiptSummary *summary = nullptr;
                TextCache<int> departmentSlots;
                const auto slotOf = [&](const QString &department) {
                    return department.isEmpty() ? noDepartmentSlot : departmentTotals.slotOf(department);
                };
                while (row.next()) {
                    const bool stored = row.type(receiptUuid) == SQLITE_TEXT;
                    if (!looked || !stored || row.rawText(receiptUuid) != lastUuid) {
                        if (stored) {
                            const QByteArray uuid = row.rawText(receiptUuid);
                            lastUuid = QByteArray(uuid.constData(), uuid.size());
                        }
                        looked = stored;
                        auto it = summaries.find(row.text(receiptUuid));
                        summary = it == summaries.end() ? nullptr : &it.value();
                    }
                    if (summary == nullptr)
                        continue;
                    const int slot = departmentSlots.valueOf(row, name, slotOf);
                    summary->departments.append({slot, row.toInt(amount)});
                    summary->expenseBonus += row.toInt(expenseBonus);
                    summary->replenishmentBonus += row.toInt(replenishmentBonus);
                    summary->discount += row.toInt(discount);
                    summary->serviceFee += row.toInt(serviceFee);
                }
            });


    forRows(QStringLiteral("SELECT type, SUM(amount) AS amount FROM shift_transaction "
                           "WHERE shift_uuid = ? AND deleted_at IS NULL GROUP BY type"),
            shiftUuid, [&](QSqlQuery &transactions) {
                const Columns row(transactions);
                const int type = row.index(QStringLiteral("type"));
                const int amount = row.index(QStringLiteral("amount"));
                while (transactions.next()) {
                    const QString kind = row.value(type).toString();
                    if (kind == QLatin1String("expense") || kind == QLatin1String("cash-in-transit"))
                        report.cashWithdrawals += row.toInt(amount);
                    else if (kind == QLatin1String("replenishment"))
                        report.cashDeposits += row.toInt(amount);
                }
            });

    for (const ReceiptSummary &summary : std::as_const(summaries)) {
        const int paid = summary.cash + summary.cashless;
        const int sign = summary.isReturn ? -1 : 1;
        if (summary.isReturn) {
            ++report.returnCount;
            report.returnAmount += paid;
            report.cashRefund += summary.cash;
            report.bonusWrittenOff += summary.replenishmentBonus;
            report.bonusAccrued += summary.expenseBonus;
            report.discount -= summary.discount;
            report.serviceFee -= summary.serviceFee;
        } else if (summary.isAdvance) {
            ++report.advanceCount;
            report.advanceAmount += paid;
            report.cashIncome += summary.cash;
        } else {
            ++report.saleCount;
            report.saleAmount += paid;
            report.cashIncome += summary.cash;
            report.bonusWrittenOff += summary.expenseBonus;
            report.bonusAccrued += summary.replenishmentBonus;
            report.discount += summary.discount;
            report.serviceFee += summary.serviceFee;
        }
        report.waiters[summary.waiter] += sign * paid;
        spreadOverDepartments(summary, sign, noDepartmentSlot, departmentTotals);
    }

    const QMap<QString, qint64> byDepartment = departmentTotals.byName();

    qint64 total = 0;
    for (auto it = byDepartment.cbegin(); it != byDepartment.cend(); ++it) {
        total += it.value();
        if (it.key() != noDepartment)
            report.departments.append({it.key(), int(it.value())});
    }
    if (byDepartment.contains(noDepartment))
        report.departments.append({noDepartment, int(byDepartment.value(noDepartment))});
    report.total = int(total);

    report.cashInDrawer =
        report.openingCash + report.cashIncome + report.cashDeposits - report.cashWithdrawals - report.cashRefund;
    report.receiptCount = report.saleCount + report.returnCount + report.advanceCount;
    report.orderCount = int(orders.size());
    return report;
}

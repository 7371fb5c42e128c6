#include "statsdepartmentviewmodel.h"

#include "base/failurerecord.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/voidfuture.h"

#include <QSqlQuery>

namespace {

// Paid sales (advances count as sales, returns do not) of the shift, by the department of each item.
const QString selectDepartments = QStringLiteral(R"(
SELECT department.name AS name, SUM(receipt_item.total) AS total_amount
FROM receipt
LEFT JOIN receipt_item ON receipt_item.receipt_uuid = receipt.uuid AND receipt_item.deleted_at IS NULL
LEFT JOIN menu ON menu.id = receipt_item.menu_id
LEFT JOIN department ON department.id = menu.department_id
WHERE receipt.deleted_at IS NULL AND receipt.shift_uuid = ? AND IFNULL(receipt.type, '') <> 'return'
  AND receipt.is_paid = 1 AND department.id IS NOT NULL
GROUP BY department.id
)");

QList<PaymentCategory> readDepartments(QSqlQuery &query)
{
    PaymentCategory venue;
    venue.name = StatsDepartmentViewModel::tr("В заведении");
    while (query.next()) {
        const int amount = query.value(QStringLiteral("total_amount")).toInt();
        if (amount == 0)
            continue;
        venue.addPayment(query.value(QStringLiteral("name")).toString(), amount, false);
        venue.totalMoney += amount;
    }
    if (venue.payments.isEmpty())
        return {};
    return {venue};
}

} // namespace

StatsDepartmentViewModel::StatsDepartmentViewModel(QObject *parent) : QAbstractListModel(parent) {}

int StatsDepartmentViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant StatsDepartmentViewModel::data(const QModelIndex &index, int role) const
{
    return PaymentCategoryRoles::value(m_categories, index, role, PaymentRole);
}

QHash<int, QByteArray> StatsDepartmentViewModel::roleNames() const
{
    return PaymentCategoryRoles::names(PaymentRole);
}

QFuture<void> StatsDepartmentViewModel::update(const QString &shiftUuid)
{
    writeLog(QStringLiteral("call"), QStringLiteral(__FILE__), QStringLiteral("StatsDepartmentViewModel::update"),
             __LINE__, LogLevel::Debug);
    if (shiftUuid.isEmpty())
        return finishedVoidFuture();
    // The rows are read on the pool thread that ran the statement.
    const auto categories = std::make_shared<QList<PaymentCategory>>();
    return onFailedWhileAlive(thenWhileAlive(AsyncSQLQuery::execThen(selectDepartments, QVariantList{shiftUuid},
                                                  [categories](QSqlQuery query) { *categories = readDepartments(query); }),
                          this,
              [this, categories]() {
                  beginResetModel();
                  m_categories = std::move(*categories);
                  endResetModel();
              }), this, [](const AppException &error) {
            writeLog(FailureRecord::plain(error), QStringLiteral(__FILE__),
                     QStringLiteral("StatsDepartmentViewModel::update::onFailed"), __LINE__, LogLevel::Warning);
        });
}

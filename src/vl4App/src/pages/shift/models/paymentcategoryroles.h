#pragma once

#include "paymentcategory.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QVariant>

// The roles of a list of report categories, in this order: caption, total, lines, whether the total
// shows, column layout and the columns' totals. A list shows the roles up to a last one of its own.
namespace PaymentCategoryRoles {

enum Role { Name = Qt::UserRole + 1, TotalMoney, Payment, VisibleTotal, Columns, Totals };

// The names of the roles from Name up to `last`.
inline QHash<int, QByteArray> names(int last)
{
    static const QByteArray all[] = {"nameRole",         "totalMoneyRole", "paymentRole",
                                     "visibleTotalRole", "columnsRole",    "totalsRole"};
    QHash<int, QByteArray> result;
    for (int role = Name; role <= last && role <= Totals; ++role)
        result.insert(role, all[role - Name]);
    return result;
}

// The value of a role up to `last` for the row at `index`; empty for any other role or row.
inline QVariant value(const QList<PaymentCategory> &rows, const QModelIndex &index, int role, int last)
{
    if (index.row() < 0 || index.row() >= rows.size() || role > last)
        return {};
    const PaymentCategory &row = rows.at(index.row());
    switch (role) {
    case Name:
        return row.name;
    case TotalMoney:
        return row.totalMoney;
    case Payment:
        return row.payments;
    case VisibleTotal:
        return row.visibleTotal;
    case Columns:
        return row.columns;
    case Totals:
        return row.totals;
    default:
        return {};
    }
}

} // namespace PaymentCategoryRoles

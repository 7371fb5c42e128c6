#pragma once

#include "logic/menuapplicability.h"
#include "models/entity/discount.h"
#include "models/entity/receiptitem.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// Questions about one discount or bonus programme, asked of the point database.
class DiscountLogic
{
public:
    explicit DiscountLogic(int id);

    // The discount with this id, deleted or not; a record with id 0 when there is none.
    QFuture<Discount> discount();
    // Every n+1 promotion that is not deleted, active or not, by id; the bound id is not used.
    QFuture<QMap<int, Discount>> discountsPromo();
    // The position keys among those of `items` that this discount covers on the given side.
    // An empty list answers at once without a statement.
    QFuture<QSet<QString>> coveredPositions(const MenuGroupOwner &slot, const QList<ReceiptItem> &items);

    static QString positionKey(const ReceiptItem &item);

private:
    int m_id;
};

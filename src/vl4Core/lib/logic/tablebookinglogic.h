#pragma once

#include "models/entity/tablebooking.h"
#include "models/entity/tablebookingtotable.h"

#include <QFuture>
#include <QList>
#include <QString>

// Questions about one table booking, bound to its uuid.
class TableBookingLogic
{
public:
    explicit TableBookingLogic(const QString &uuid);

    // The booking, removed or not; an empty uuid when there is none.
    QFuture<TableBooking> tableBooking() const;
    // The booking's live links to its tables, in the database's order.
    QFuture<QList<TableBookingToTable>> tableBookingsToTable() const;

private:
    QString m_uuid;
};

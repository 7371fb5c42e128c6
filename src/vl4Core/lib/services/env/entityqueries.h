#pragma once

#include "models/entity/order.h"
#include "models/entity/shift.h"

#include <QFuture>
#include <QString>

// The reads the environment makes to reload its shift and selected order.
namespace EntityQueries {

// The newest general shift, or an empty shift when there is none.
QFuture<Shift> lastGeneralShift();

// The order with this uuid, or an empty order when its row is gone.
QFuture<Order> orderByUuid(const QString& uuid);

} // namespace EntityQueries

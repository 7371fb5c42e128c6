#pragma once

#include "models/entity/receiptitem.h"

#include <QFuture>
#include <QJSValue>
#include <QList>
#include <QString>

#include <functional>

class IService;

// One step of a command that moves a client's n+1 counters by the items it counts: on the global
// pool, the client's counters computed by the money service with the sign and written in one
// statement. A failure is logged under the tag with the step's word ("up" / "down") and answered as
// [message, description], so that the command's progress keeps the step unfinished.
namespace PromotionCounterStep {

struct Site
{
    QString tag;      // "[FLOW_CMD][RETURNPROMOTION]"
    QString file;     // "returnpromotioncommand"
    QString function; // "ReturnPromotionCommand::templateRun"
    QString op;       // "up"
};

QFuture<QList<QJSValue>> start(const Site &site, IService *mathCoreService, const QString &clientUuid, int sign,
                               std::function<QList<ReceiptItem>()> items);

} // namespace PromotionCounterStep

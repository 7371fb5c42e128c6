#pragma once

#include "flows/iflowcommand.h"

class IService;

// Adds a purchase's items to a client's n+1 counters (up) and takes them off again (down): the items
// of the given receipt, or else the open sale items of the given (or the current) order.
class PromotionReplenishmentCommand : public IFlowCommand
{
public:
    PromotionReplenishmentCommand(AppEnv *env, const AppServices &services, const QJsonObject &args,
                                  const QString &flowName, const QString &entityUuid);

    QString name() const override;

private:
    QFuture<QList<QJSValue>> templateRun() override;
    QFuture<QList<QJSValue>> templateDown() override;
    QFuture<QList<QJSValue>> step(int sign, const QString &op, const QString &function);

    IService *m_mathCoreService;
    IService *m_logicService;
    QString m_receiptUuid;
    QString m_orderUuid;
    QString m_clientUuid;
};

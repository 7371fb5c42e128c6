#pragma once

#include "flows/iflowcommand.h"

class IService;

// Takes a returned receipt's items back from the n+1 counters of the current order's client (up)
// and gives them back (down). The entity uuid names the receipt.
class ReturnPromotionCommand : public IFlowCommand
{
public:
    ReturnPromotionCommand(AppEnv *env, const AppServices &services, const QJsonObject &args, const QString &flowName,
                           const QString &entityUuid);

    QString name() const override;

private:
    QFuture<QList<QJSValue>> templateRun() override;
    QFuture<QList<QJSValue>> templateDown() override;
    QFuture<QList<QJSValue>> step(int sign, const QString &op, const QString &function);

    IService *m_mathCoreService;
    IService *m_logicService;
    QString m_clientUuid;
};

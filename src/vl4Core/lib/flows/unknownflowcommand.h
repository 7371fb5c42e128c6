#pragma once

#include "flows/iflowcommand.h"

// Stands in for a command type that nothing registered: both of its steps do nothing and
// succeed at once.
class UnknownFlowCommand : public IFlowCommand
{
public:
    UnknownFlowCommand(AppEnv *env, const AppServices &services, const QJsonObject &args,
                       const QString &flowName, const QString &entityUuid);

    QString name() const override;

private:
    QFuture<QList<QJSValue>> templateRun() override;
    QFuture<QList<QJSValue>> templateDown() override;
};

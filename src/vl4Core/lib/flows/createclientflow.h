#pragma once

#include "flows/iflow.h"

#include <QCoreApplication>

// Creates a guest from the client page's form, or rewrites the stored guest named by
// "uuid". Only the fields that the guest screen configuration shows are taken from the
// form; the business rules for guests are asked before anything is written.
class CreateClientFlow : public IFlow
{
    Q_DECLARE_TR_FUNCTIONS(CreateClientFlow)
public:
    CreateClientFlow(AppEnv *env, const AppServices &services, const QJsonObject &args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<QJSValue> save();

    QJsonObject m_args;
};

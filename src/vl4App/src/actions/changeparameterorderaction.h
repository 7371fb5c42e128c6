#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class MenuPage;

// Moves the open order to another table or changes its comment.
class ChangeParameterOrderAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ChangeParameterOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                               const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    QJsonObject m_args;
    MenuPage *m_menuPage;
};

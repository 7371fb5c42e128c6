#pragma once

#include "actions/actionending.h"
#include "actions/iaction.h"

#include <QJsonObject>

// Marks a menu position as a favourite of the point, or takes the mark away.
class ChangeFavoriteMenuAction : public IAction
{
    Q_OBJECT
public:
    ChangeFavoriteMenuAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                             const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    void end(const ActionFailure &failure);

    QJsonObject m_args;
    ActionResult m_result;
};

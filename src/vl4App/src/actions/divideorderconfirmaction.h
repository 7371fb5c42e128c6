#pragma once

#include "actions/actionending.h"
#include "actions/iaction.h"

#include <QJsonObject>

class DivideOrderPage;

// Moves the items chosen on the division screen to a new order.
class DivideOrderConfirmAction : public IAction
{
    Q_OBJECT
public:
    DivideOrderConfirmAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                             const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    void finish();
    void reloadThenFinish();

    DivideOrderPage *m_page;
    ActionResult m_result;
};

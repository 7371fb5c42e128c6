#pragma once

#include "actions/actionending.h"
#include "actions/iaction.h"

#include <QJsonObject>
#include <QString>

class OrderPage;

// Sets the status chosen in an order's information dialog on the order list.
class ChangeOrderStatusAction : public IAction
{
    Q_OBJECT
public:
    ChangeOrderStatusAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                            const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    void setPageEnabled(bool enabled);

    QString m_orderUuid;
    QString m_orderStatus;
    OrderPage *m_orderPage;
    ActionResult m_result;
};

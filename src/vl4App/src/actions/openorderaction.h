#pragma once

#include "actions/actionending.h"
#include "actions/iaction.h"

#include <QJsonObject>
#include <QString>

class OrderPage;

// Makes the order tapped in the order list the current one; the root window then shows it in the
// order editor.
class OpenOrderAction : public IAction
{
    Q_OBJECT
public:
    OpenOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                    const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    void setPageEnabled(bool enabled);

    QString m_orderUuid;
    OrderPage *m_orderPage;
    ActionResult m_result;
};

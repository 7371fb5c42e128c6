#pragma once

#include "actions/removeorderactionbase.h"

#include <QJsonObject>

class OrderPage;

// Removes an order picked in the order list, on the order list page's own dialogs: an order with
// items is first confirmed and cleared, with a write-off reason when items are in work, which is
// then passed on to the departments.
class RemoveOrderAction : public RemoveOrderActionBase
{
    Q_OBJECT
public:
    RemoveOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                      const PageServices &services, QObject *root);

private:
    void enablePage(bool enabled) override;
    QFuture<void> clearWithReason(const QString &reasonUuid) override;

    OrderPage *m_orderPage;
};

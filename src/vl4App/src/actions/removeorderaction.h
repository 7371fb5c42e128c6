#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class OrderPage;

// Removes an order picked in the order list, on the order list page's own dialogs: an order with
// items is first confirmed and cleared, with a write-off reason when items are in work.
class RemoveOrderAction : public IEditOrderAction
{
    Q_OBJECT
public:
    RemoveOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                      const PageServices &services, QObject *root);

    QFuture<void> run() override;

private slots:
    void clearOrderClicked();
    void causeClicked(QString reasonUuid);
    void reject();

private:
    enum class Asking { Nothing, ClearOrder, Reason };

    QFuture<void> removeOrder();
    void setPageEnabled(bool enabled);

    OrderPage *m_orderPage;
    // The question this action put and waits on; answers to any other are not its own.
    Asking m_asking = Asking::Nothing;
};

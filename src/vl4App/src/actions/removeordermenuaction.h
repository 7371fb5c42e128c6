#pragma once

#include "actions/removeorderactionbase.h"

#include <QJsonObject>

class MenuPage;

// Removes the order open in the editor. An order with items is cleared first, after the waiter
// agreed and, for items in work, picked a write-off reason; then the menu page leaves the order.
class RemoveOrderMenuAction : public RemoveOrderActionBase
{
    Q_OBJECT
public:
    RemoveOrderMenuAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                          const PageServices &services, QObject *root);

private:
    void enablePage(bool enabled) override;
    bool mayAsk() const override { return mayAskOnMenuPage(); }
    void orderRemoved() override;

    MenuPage *m_menuPage;
};

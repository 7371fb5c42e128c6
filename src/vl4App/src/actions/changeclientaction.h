#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class ClientPage;
class MenuPage;

// Attaches a client to the open order or detaches its client, from the guests screen.
class ChangeClientAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ChangeClientAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                       const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    void setClientPageEnabled(bool enabled);

    ClientPage *m_clientPage;
    MenuPage *m_menuPage;
    QString m_clientUuid;
    bool m_unpin;
};

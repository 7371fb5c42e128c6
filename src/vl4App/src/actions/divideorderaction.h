#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class MenuPage;

// Opens the division screen for the current order once the order may be divided and this user
// may create and edit orders.
class DivideOrderAction : public IEditOrderAction
{
    Q_OBJECT
public:
    DivideOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                      const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    void enableMenuPage();

    MenuPage *m_menuPage;
};

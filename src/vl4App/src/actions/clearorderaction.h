#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class MenuPage;

// Removes every item of the open order; asks for a write-off reason when items in work would go,
// and then tells the departments.
class ClearOrderAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ClearOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                     const PageServices &services, QObject *root);

    QFuture<void> run() override;

private slots:
    void causeClicked(QString reasonUuid);
    void reject();

private:
    // The reasons' cancel, or their claim by another action.
    void cancelled();

    MenuPage *m_menuPage;
    SharedDialog m_reasons;
};

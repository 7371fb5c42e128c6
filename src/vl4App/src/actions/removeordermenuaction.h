#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>

class MenuPage;

// Removes the order open in the editor. An order with items is cleared first, after the waiter
// agreed and, for items in work, picked a write-off reason.
class RemoveOrderMenuAction : public IEditOrderAction
{
    Q_OBJECT
public:
    RemoveOrderMenuAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                          const PageServices &services, QObject *root);

    QFuture<void> run() override;

private slots:
    void clearOrderClicked();
    void causeClicked(QString reasonUuid);
    void reject();

private:
    // Which of this action's own questions is open; answers to any other dialog are not ours.
    enum class Asking { Nothing, ClearOrder, Reason };

    QFuture<void> removeOrder();

    MenuPage *m_menuPage;
    QString m_orderUuid;
    Asking m_asking = Asking::Nothing;
};

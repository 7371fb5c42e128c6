#pragma once

#include "actions/actionending.h"
#include "actions/iaction.h"

#include <QJsonObject>
#include <QString>

class ComboBoxDialogBinding;
class OrderPage;

// Creates an order on the table the waiter picks from the point's tables ("Выберите стол") and
// makes it the current one; the root window then shows it in the order editor.
class CreateOrderAction : public IAction
{
    Q_OBJECT
public:
    CreateOrderAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                      const PageServices &services, QObject *root);
    ~CreateOrderAction() override;

    QFuture<void> run() override;

private slots:
    void comboBoxClicked(QString uuidRole);
    void reject();

private:
    void setPageEnabled(bool enabled);
    void chooseTable();
    void createOrder();
    // Only the action that opened the table list takes its answer, and only the first one.
    bool takeAnswer();

    ActionResult m_result;
    OrderPage *m_orderPage;
    ComboBoxDialogBinding *m_binding = nullptr;
    QString m_tableUuid;
};

#pragma once

#include "actions/actionending.h"
#include "actions/iaction.h"

#include <QJsonArray>
#include <QJsonObject>

class MenuPage;
class TextAreaDialogBinding;

// Puts menu positions on the stop list with the waiter's comment, or takes stopped ones off it.
class ChangeStopListAction : public IAction
{
    Q_OBJECT
public:
    ChangeStopListAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                         const PageServices &services, QObject *root);

    QFuture<void> run() override;

private slots:
    void changeStopList();
    void reject();

private:
    void commentAccepted();
    void overtaken();
    void end(const ActionFailure &failure);
    void finish();

    QJsonArray m_menuIds;
    bool m_isStopped;
    MenuPage *m_menuPage;
    TextAreaDialogBinding *m_binding = nullptr;
    SharedDialog m_comment;
    ActionResult m_result;
    PageLeaving m_menuPageLeaving;
};

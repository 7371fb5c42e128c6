#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>
#include <QString>


class MenuPage;

// Changes the modifier choices of an item already in the order through the menu page's modifier
// dialog, opened in its save mode with the item's present choices.
class ChangeRecipeChangeAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ChangeRecipeChangeAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                             const PageServices &services, QObject *root);

    QFuture<void> run() override;

private slots:
    void modifClicked();
    void reject();

private:
    // The dialog's cancel, or its claim by another action.
    void cancelled();

    QString m_itemUuid;
    int m_menuId;
    int m_recipeId;
    MenuPage *m_menuPage;
    // Claimed from the moment the page's choices are set up for this line: they go with the dialog.
    SharedDialog m_modifiers;
    // The dialog is open for this action and waits for its answer.
    bool m_asking = false;
};

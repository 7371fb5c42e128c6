#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>
#include <QString>

#include <atomic>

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
    QString m_itemUuid;
    int m_menuId;
    int m_recipeId;
    MenuPage *m_menuPage;
    // Set while the dialog this action opened waits for its answer.
    std::atomic_bool m_asking{false};
};

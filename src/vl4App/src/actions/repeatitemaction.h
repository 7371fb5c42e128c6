#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonObject>
#include <QString>

class MenuPage;

// Adds one more of an item already in the order: the same modifier choices, the same keg, the same
// quantity for a bulk item.
class RepeatItemAction : public IEditOrderAction
{
    Q_OBJECT
public:
    RepeatItemAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                     const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    void setInfoEnabled(bool enabled);
    // The line's modifier choices, set up on the page's choices and read there. Those go with the page's modifier
    // dialog: the repeat takes them only once no other action holds that dialog, and so never changes what a
    // dialog open for another line, or another dish being added, shows and sends; it waits for that one's answer.
    QFuture<void> readModifiers();
    void askForChoices();
    void readChoices();
    // Ends the reading of the choices, cancelled, once they may no longer be read on the page; true then.
    bool endedWithThePage();

    MenuPage *m_menuPage;
    QString m_itemUuid;
    double m_quantity;
    int m_recipeId;
    int m_menuId;
    bool m_isMod;
    bool m_isKeg;
    bool m_isBulk;
    bool m_menuHaveDiscount;
    QJsonObject m_modItems;
    QString m_kegUuid;
    SharedDialog m_choices;
    QPromise<void> m_modifiersRead;
    // Each setting up of the choices for this line; only the last one held to its end is read.
    int m_readings = 0;
};

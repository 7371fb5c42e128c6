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
};

#pragma once

#include "actions/ieditorderaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class MenuPage;

// Sets or removes one menu tag on every item of a stack of like items.
class ToggleReceiptItemTagAction : public IEditOrderAction
{
    Q_OBJECT
public:
    ToggleReceiptItemTagAction(const QJsonObject &args, IAppCore *core, const AppEnv *env, const Pages &pages,
                               const PageServices &services, QObject *root);

    QFuture<void> run() override;

private:
    MenuPage *m_menuPage;
    QJsonArray m_uuids;
    QString m_tagUuid;
};

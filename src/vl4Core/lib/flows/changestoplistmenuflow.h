#pragma once

#include "flows/iflow.h"

#include <QList>
#include <QString>

class MenuModel;

// Puts each given menu item on the stop list, or takes it off when it is there.
class ChangeStoplistMenuFlow : public IFlow
{
public:
    ChangeStoplistMenuFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    QList<int> menuIds;
    QString comment;
    MenuModel *menuModel = nullptr;
};

#pragma once

#include "flows/iflow.h"

class MenuModel;

// Adds a menu item to the favourites, or removes it when it is one.
class ChangeFavoriteMenuFlow : public IFlow
{
public:
    ChangeFavoriteMenuFlow(AppEnv *env, const AppServices &services, QJsonObject args);

    QFuture<QList<QJSValue>> run() override;

private:
    int menuId = 0;
    MenuModel *menuModel = nullptr;
};

#include "flows/changefavoritemenuflow.h"

#include "flows/flowfactory.h"
#include "flows/menuflowrun.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

VL4_REGISTER_FLOW("change_favorite_menu_flow", ChangeFavoriteMenuFlow)

ChangeFavoriteMenuFlow::ChangeFavoriteMenuFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("change_favorite_menu_flow"))
    , menuId(args.value(QStringLiteral("menu_id")).toInt())
    , menuModel(env ? &env->menuModel : nullptr)
{
}

QFuture<QList<QJSValue>> ChangeFavoriteMenuFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CHANGEFAVORITEMENU]"),
                                            QStringLiteral("changefavoritemenuflow"),
                                            QStringLiteral("ChangeFavoriteMenuFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return MenuFlowRun::start(site, appEnv, menuModel, [this] {
        Menu menu = MenuFlowRun::storedMenu(logicService, menuId);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const bool adding = !menu.is_favorite();
        menu.setIsFavorite(adding);
        menu.setFavoriteAt(adding ? now : QDateTime());
        menu.setFavoriteBy(adding ? appEnv->user.get().id : 0);
        menu.setUpdatedAt(now);
        MenuFlowRun::save(appEnv, menuModel, menu);
        return true;
    });
}

#include "flows/changestoplistmenuflow.h"

#include "flows/flowfactory.h"
#include "flows/menuflowrun.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

#include <QJsonArray>

VL4_REGISTER_FLOW("change_stop_list_menu_flow", ChangeStoplistMenuFlow)

ChangeStoplistMenuFlow::ChangeStoplistMenuFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("change_stop_list_menu_flow"))
    , comment(args.value(QStringLiteral("comment")).toString())
    , menuModel(env ? &env->menuModel : nullptr)
{
    for (const QJsonValue &id : args.value(QStringLiteral("menu_ids")).toArray())
        menuIds << id.toInt();
}

QFuture<QList<QJSValue>> ChangeStoplistMenuFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CHANGESTOPLISTMENU]"),
                                            QStringLiteral("changestoplistmenuflow"),
                                            QStringLiteral("ChangeStoplistMenuFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return MenuFlowRun::start(site, appEnv, menuModel, [this] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const int userId = appEnv->user.get().id;
        // Each item turns by its own stored state, in the order given.
        for (int id : std::as_const(menuIds)) {
            Menu menu = MenuFlowRun::storedMenu(logicService, id);
            const bool stopping = !menu.is_stopped();
            menu.setIsStopped(stopping);
            menu.setStoppedComment(stopping ? comment : QString());
            menu.setStoppedAt(stopping ? now : QDateTime());
            menu.setStoppedBy(stopping ? userId : 0);
            menu.setUpdatedAt(now);
            MenuFlowRun::save(appEnv, menuModel, menu);
        }
        return !menuIds.isEmpty();
    });
}

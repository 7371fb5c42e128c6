#include "flows/kegflows/editkegflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/menulogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"

VL4_REGISTER_FLOW("edit_keg_flow", EditKegFlow)

EditKegFlow::EditKegFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IEditKegFlow(env, services, args, QStringLiteral("edit_keg_flow"))
    , kegUuid(textArgument(args, "keg_uuid"))
    , menuId(intArgument(args, "menu_id"))
    , quantity(volumeArgument(args, "quantity"))
    , tapId(textArgument(args, "tap_id"))
    , producedAt(epochArgument(args, "produced_at"))
    , openedAt(epochArgument(args, "opened_at"))
    , expiredAt(epochArgument(args, "expired_at"))
    , rottedDays(intArgument(args, "rotted_days"))
    , hasMarkcode(args.contains(QStringLiteral("markcode")))
    , markcode(textArgument(args, "markcode"))
    , rrStatus(textArgument(args, "rr_status"))
    , rrDescription(textArgument(args, "rr_description"))
{
}

QFuture<QList<QJSValue>> EditKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][EDITKEG]"), QStringLiteral("editkegflow"),
                                            QStringLiteral("EditKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        requirePositiveVolume(quantity);
        Keg keg = findKeg(kegUuid);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Menu menu = logicService->menuLogic(menuId).menu().result();

        keg.setMenuId(menuId);
        keg.setNomenclatureId(menu.nomenclature_id());
        // The marking code and its check travel together: without the key all three stay.
        if (hasMarkcode) {
            keg.setMarkcode(markcode);
            keg.setRrStatus(rrStatus);
            keg.setRrDescription(rrDescription);
        }
        keg.setQuantity(quantity);
        keg.setTapId(tapId);
        keg.setProducedAt(dateTimeFromEpoch(producedAt));
        keg.setOpenedAt(dateTimeFromEpoch(openedAt), dateTimeFromEpoch(expiredAt), rottedDays);
        keg.setCreatedBy(appEnv->user.get().id);
        keg.setUpdatedAt(now);
        saveKeg(keg);
        return {QStringLiteral("keg")};
    });
}

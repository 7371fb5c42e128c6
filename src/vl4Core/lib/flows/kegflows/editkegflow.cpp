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
    , given(args)
    , openedAt(epochArgument(args, "opened_at"))
    , hasMarkcode(args.contains(QStringLiteral("markcode")))
{
}

QFuture<QList<QJSValue>> EditKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][EDITKEG]"), QStringLiteral("editkegflow"),
                                            QStringLiteral("EditKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        requirePositiveVolume(given.quantity);
        Keg keg = findKeg(kegUuid);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Menu menu = logicService->menuLogic(given.menuId).menu().result();

        keg.setMenuId(given.menuId);
        keg.setNomenclatureId(menu.nomenclature_id());
        // The marking code and its check travel together: without the key all three stay.
        if (hasMarkcode) {
            keg.setMarkcode(given.markcode);
            keg.setRrStatus(given.rrStatus);
            keg.setRrDescription(given.rrDescription);
        }
        keg.setQuantity(given.quantity);
        keg.setTapId(given.tapId);
        keg.setProducedAt(dateTimeFromEpoch(given.producedAt));
        keg.setOpenedAt(dateTimeFromEpoch(openedAt), dateTimeFromEpoch(given.expiredAt), given.rottedDays);
        keg.setCreatedBy(appEnv->user.get().id);
        keg.setUpdatedAt(now);
        saveKeg(keg);
        return {QStringLiteral("keg")};
    });
}

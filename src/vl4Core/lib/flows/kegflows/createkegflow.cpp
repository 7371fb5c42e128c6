#include "flows/kegflows/createkegflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/menulogic.h"
#include "logic/taplogic.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"

#include <QUuid>

VL4_REGISTER_FLOW("create_keg_flow", CreateKegFlow)

CreateKegFlow::CreateKegFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IEditKegFlow(env, services, args, QStringLiteral("create_keg_flow"))
    , menuId(intArgument(args, "menu_id"))
    , quantity(volumeArgument(args, "quantity"))
    , tapId(textArgument(args, "tap_id"))
    , producedAt(epochArgument(args, "produced_at"))
    , expiredAt(epochArgument(args, "expired_at"))
    , rottedDays(intArgument(args, "rotted_days"))
    , markcode(textArgument(args, "markcode"))
    , rrStatus(textArgument(args, "rr_status"))
    , rrDescription(textArgument(args, "rr_description"))
{
}

QFuture<QList<QJSValue>> CreateKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CREATEKEG]"), QStringLiteral("createkegflow"),
                                            QStringLiteral("CreateKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        requirePositiveVolume(quantity);
        // The tap is checked inside the transaction, so no other keg can take it before the write.
        if (!tapId.isEmpty()) {
            TapLogic tap = logicService->tapLogic(tapId);
            if (!tap.tap().result().isValid())
                throw TextException(text("Кран не найден"), QString());
            if (!tap.keg().result().uuid().isEmpty())
                throw TextException(text("К крану уже подключена кега"), QString());
        }
        const Nomenclature nomenclature = logicService->menuLogic(menuId).nomenclature().result();
        if (!nomenclature.isValid())
            throw TextException(text("Номенклатура не найден"), QString());
        if (!nomenclature.isKeg())
            throw TextException(text("Номенклатура не является кегой"), QString());

        const QDateTime now = QDateTime::currentDateTimeUtc();
        Keg keg;
        keg.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        keg.setMenuId(menuId);
        keg.setNomenclatureId(nomenclature.id);
        keg.setMarkcode(markcode);
        keg.setRrStatus(rrStatus);
        keg.setRrDescription(rrDescription);
        keg.setQuantity(quantity);
        keg.setUsedQuantity(0);
        keg.setTapId(tapId);
        keg.setProducedAt(dateTimeFromEpoch(producedAt));
        keg.setOpenedAt(tapId.isEmpty() ? QDateTime() : now, dateTimeFromEpoch(expiredAt), rottedDays);
        keg.setCreatedBy(appEnv->user.get().id);
        keg.setCreatedAt(now);
        keg.setUpdatedAt(now);
        saveKeg(keg);
        if (!tapId.isEmpty())
            saveKegAction(makeKegAction(keg, QStringLiteral("attach"), tapId, 0, now));
        return {QStringLiteral("keg"), QStringLiteral("keg_action")};
    });
}

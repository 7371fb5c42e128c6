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
    : IEditKegFlow(env, services, args, QStringLiteral("create_keg_flow")), given(args)
{
}

QFuture<QList<QJSValue>> CreateKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CREATEKEG]"), QStringLiteral("createkegflow"),
                                            QStringLiteral("CreateKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        requirePositiveVolume(given.quantity);
        // The tap is checked inside the transaction, so no other keg can take it before the write.
        if (!given.tapId.isEmpty()) {
            TapLogic tap = logicService->tapLogic(given.tapId);
            if (!tap.tap().result().isValid())
                throw TextException(text("Кран не найден"), QString());
            if (!tap.keg().result().uuid().isEmpty())
                throw TextException(text("К крану уже подключена кега"), QString());
        }
        const Nomenclature nomenclature = logicService->menuLogic(given.menuId).nomenclature().result();
        if (!nomenclature.isValid())
            throw TextException(text("Номенклатура не найден"), QString());
        if (!nomenclature.isKeg())
            throw TextException(text("Номенклатура не является кегой"), QString());

        const QDateTime now = QDateTime::currentDateTimeUtc();
        Keg keg;
        keg.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
        keg.setMenuId(given.menuId);
        keg.setNomenclatureId(nomenclature.id);
        keg.setMarkcode(given.markcode);
        keg.setRrStatus(given.rrStatus);
        keg.setRrDescription(given.rrDescription);
        keg.setQuantity(given.quantity);
        keg.setUsedQuantity(0);
        keg.setTapId(given.tapId);
        keg.setProducedAt(dateTimeFromEpoch(given.producedAt));
        keg.setOpenedAt(given.tapId.isEmpty() ? QDateTime() : now, dateTimeFromEpoch(given.expiredAt), given.rottedDays);
        keg.setCreatedBy(appEnv->user.get().id);
        keg.setCreatedAt(now);
        keg.setUpdatedAt(now);
        saveKeg(keg);
        if (!given.tapId.isEmpty())
            saveKegAction(makeKegAction(keg, QStringLiteral("attach"), given.tapId, 0, now));
        return {QStringLiteral("keg"), QStringLiteral("keg_action")};
    });
}

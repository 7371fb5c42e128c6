#include "flows/kegflows/attachkegflow.h"

#include "flows/flowfactory.h"
#include "logic/logicservice.h"
#include "logic/taplogic.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"

VL4_REGISTER_FLOW("attach_keg_flow", AttachKegFlow)

AttachKegFlow::AttachKegFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IEditKegFlow(env, services, args, QStringLiteral("attach_keg_tap_flow"))
    , kegUuid(textArgument(args, "keg_uuid"))
    , tapId(textArgument(args, "tap_id"))
    , rottedDays(intArgument(args, "rotted_days"))
{
}

QFuture<QList<QJSValue>> AttachKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][ATTACHKEG]"), QStringLiteral("attachkegflow"),
                                            QStringLiteral("AttachKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        if (rottedDays < 1)
            throw TextException(text("Некоректный срок годности после открытия"), QString());
        const Tap tap = tapId.isEmpty() ? Tap() : logicService->tapLogic(tapId).tap().result();
        if (!tap.isValid())
            throw TextException(text("Неудалось найти кран"), QString());
        Keg keg = findKeg(kegUuid);
        if (!keg.tap_id().isEmpty())
            throw TextException(text("Кег уже присоединина к крану %1").arg(tap.name), QString());

        const QDateTime now = QDateTime::currentDateTimeUtc();
        const bool neverOpened = !keg.opened_at().isValid();
        keg.setTapId(tap.id);
        keg.setUpdatedAt(now);
        // A keg opened before keeps its dates: it has been spoiling since then.
        if (neverOpened)
            keg.setOpenedAt(now, keg.expired_at(), rottedDays);
        saveKeg(keg);
        saveKegAction(makeKegAction(keg, QStringLiteral("attach"), tapId, 0, now));
        return {QStringLiteral("keg"), QStringLiteral("keg_action")};
    });
}

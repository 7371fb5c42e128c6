#include "flows/kegflows/detachkegflow.h"

#include "flows/flowfactory.h"
#include "services/logs/writelog.h"

VL4_REGISTER_FLOW("detach_keg_flow", DetachKegFlow)

DetachKegFlow::DetachKegFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IEditKegFlow(env, services, args, QStringLiteral("detach_keg_tap_flow"))
    , kegUuid(textArgument(args, "keg_uuid"))
{
}

QFuture<QList<QJSValue>> DetachKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][DETACHKEG]"), QStringLiteral("detachkegflow"),
                                            QStringLiteral("DetachKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        Keg keg = findKeg(kegUuid);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const KegAction detach = makeKegAction(keg, QStringLiteral("detach"), keg.tap_id(), 0, now);
        keg.setTapId(QString());
        keg.setUpdatedAt(now);
        saveKeg(keg);
        saveKegAction(detach);
        return {QStringLiteral("keg"), QStringLiteral("keg_action")};
    });
}

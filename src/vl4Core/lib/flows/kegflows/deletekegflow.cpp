#include "flows/kegflows/deletekegflow.h"

#include "flows/flowfactory.h"
#include "services/logs/writelog.h"

VL4_REGISTER_FLOW("delete_keg_flow", DeleteKegFlow)

DeleteKegFlow::DeleteKegFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IEditKegFlow(env, services, args, QStringLiteral("delete_keg_flow"))
    , kegUuid(textArgument(args, "keg_uuid"))
{
}

QFuture<QList<QJSValue>> DeleteKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][DELETEKEG]"), QStringLiteral("deletekegflow"),
                                            QStringLiteral("DeleteKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        Keg keg = findKeg(kegUuid);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (!keg.tap_id().isEmpty()) {
            const KegAction detach = makeKegAction(keg, QStringLiteral("detach"), keg.tap_id(), 0, now);
            keg.setTapId(QString());
            saveKegAction(detach);
        }
        keg.setDeletedAt(now);
        keg.setUpdatedAt(now);
        saveKeg(keg);
        return {QStringLiteral("keg"), QStringLiteral("keg_action")};
    });
}

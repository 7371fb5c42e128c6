#include "flows/kegflows/spillkegflow.h"

#include "flows/flowfactory.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"

VL4_REGISTER_FLOW("spill_keg_flow", SpillKegFlow)

SpillKegFlow::SpillKegFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IEditKegFlow(env, services, args, QStringLiteral("spill_keg_flow"))
    , kegUuid(textArgument(args, "keg_uuid"))
    , quantity(volumeArgument(args, "quantity"))
{
}

QFuture<QList<QJSValue>> SpillKegFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][SPILLKEG]"), QStringLiteral("spillkegflow"),
                                            QStringLiteral("SpillKegFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return runInTransaction(site, [this]() -> TableSet {
        // Read inside the write transaction: a spill running meanwhile has committed, and this one
        // sees what it left.
        Keg keg = findKeg(kegUuid);
        // A negative spill would pour volume back into the keg. Nothing spilled is no harm: it is
        // recorded as it comes.
        if (quantity != 0)
            requirePositiveVolume(quantity);
        if (keg.used_quantity() + quantity > keg.quantity())
            throw TextException(text("Нельзя списать больше, чем осталось"), QString());

        const QDateTime now = QDateTime::currentDateTimeUtc();
        const KegAction spill = makeKegAction(keg, QStringLiteral("spill"), QString(), quantity, now);
        keg.setUsedQuantity(keg.used_quantity() + quantity);
        keg.setUpdatedAt(now);
        saveKeg(keg);
        saveKegAction(spill);
        return {QStringLiteral("keg"), QStringLiteral("keg_action")};
    });
}

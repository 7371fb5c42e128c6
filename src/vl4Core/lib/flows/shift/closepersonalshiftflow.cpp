#include "flows/shift/closepersonalshiftflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "flows/shift/shiftcash.h"
#include "logic/logicservice.h"
#include "logic/shiftlogic.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/transactionguard.h"

VL4_REGISTER_FLOW("close_personal_shift", ClosePersonalShiftFlow)

ClosePersonalShiftFlow::ClosePersonalShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("close_personal_shift_flow"))
    , shiftModel(env ? &env->shiftModel : nullptr)
    , ownShiftUuid(env ? env->personalShift.get().uuid() : QString())
    , requesterId(env ? env->user.get().id : 0)
{
    uuid = args.contains(QStringLiteral("uuid")) ? args.value(QStringLiteral("uuid")).toString() : ownShiftUuid;
    const ShiftCash::DateArgument date = ShiftCash::isoDate(args, QStringLiteral("close_date"));
    closeDate = date.value;
    closeDateMalformed = date.malformed;
}

QFuture<QList<QJSValue>> ClosePersonalShiftFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CLOSEPERSONALSHIFT]"),
                                            QStringLiteral("closepersonalshiftflow"),
                                            QStringLiteral("ClosePersonalShiftFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return closeShift(); });
}

QList<QJSValue> ClosePersonalShiftFlow::closeShift()
{
    TransactionGuard transaction;
    const QString refusal = OrderFlowRun::text("Невозможно закрыть личную смену!");
    OrderFlowRun::requireRule(businessAccessService, 4, QVariant(), refusal);
    if (closeDateMalformed)
        throw TextException(refusal, OrderFlowRun::text("Неверная дата закрытия смены"));

    // Only an open personal shift of this waiter is closed: never another waiter's, nor a general shift.
    Shift shift = uuid.isEmpty() ? Shift() : logicService->personalShiftLogic(uuid).shift().result();
    const bool own = shift.uuid() == ownShiftUuid || (requesterId != 0 && shift.user_id() == requesterId);
    if (!shift.isValid() || shift.type() != QLatin1String("personal") || !shift.isOpen() || !own)
        throw TextException(refusal, OrderFlowRun::text("Личная смена еще не открыта"));

    shift.setUpdatedAt(closeDate);
    shift.setClosedAt(closeDate);
    EntityRepo::insert(shift).waitForFinished();
    appEnv->syncModel.insert(shift).waitForFinished();
    transaction.commit();

    shiftModel->insertOrReplace({shift});
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("shift")});
    // The environment follows when its own shift was closed; a stale shift of the same waiter
    // leaves the current one as it is.
    if (appEnv->personalShift.get().uuid() == shift.uuid())
        appEnv->personalShift.set(shift);
    return {};
}

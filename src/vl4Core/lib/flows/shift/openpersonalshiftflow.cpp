#include "flows/shift/openpersonalshiftflow.h"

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

#include <QUuid>

VL4_REGISTER_FLOW("open_personal_shift", OpenPersonalShiftFlow)

OpenPersonalShiftFlow::OpenPersonalShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("open_personal_shift_flow"))
    , shiftModel(env ? &env->shiftModel : nullptr)
{
    userId = args.contains(QStringLiteral("user_id")) ? args.value(QStringLiteral("user_id")).toInt()
                                                      : (env ? env->user.get().id : 0);
    parentUuid = args.contains(QStringLiteral("parent_uuid")) ? args.value(QStringLiteral("parent_uuid")).toString()
                                                              : (env ? env->generalShift.get().uuid() : QString());
    uuid = args.contains(QStringLiteral("uuid")) ? args.value(QStringLiteral("uuid")).toString()
                                                 : QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ShiftCash::DateArgument date = ShiftCash::isoDate(args, QStringLiteral("open_date"));
    openDate = date.value;
    openDateMalformed = date.malformed;
}

QFuture<QList<QJSValue>> OpenPersonalShiftFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][OPENPERSONALSHIFT]"),
                                            QStringLiteral("openpersonalshiftflow"),
                                            QStringLiteral("OpenPersonalShiftFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return openShift(); });
}

QList<QJSValue> OpenPersonalShiftFlow::openShift()
{
    // The rule is checked inside the transaction: a second opening waits for the first to commit
    // and then finds its shift.
    TransactionGuard transaction;
    const QString refusal = OrderFlowRun::text("Невозможно открыть личную смену!");
    OrderFlowRun::requireRule(businessAccessService, 3, QVariant(), refusal);
    if (openDateMalformed)
        throw TextException(refusal, OrderFlowRun::text("Неверная дата открытия смены"));
    if (uuid.isEmpty())
        throw TextException(refusal, OrderFlowRun::text("Неверный идентификатор смены"));
    if (logicService->shiftLogic(uuid).shift().result().isValid())
        throw TextException(refusal, OrderFlowRun::text("Смена с таким идентификатором уже есть"));

    int number = logicService->shiftLogic().nextPersonalShiftNumber(userId).result();
    if (args.contains(QStringLiteral("number")))
        number = args.value(QStringLiteral("number")).toInt();

    Shift shift;
    shift.setUuid(uuid);
    shift.setParentUuid(parentUuid);
    shift.setNumber(number);
    shift.setType(QStringLiteral("personal"));
    shift.setUserId(userId);
    shift.setCreatedBy(userId);
    shift.setCreatedAt(openDate);
    shift.setUpdatedAt(openDate);
    shift.setClosedAt(QDateTime());

    EntityRepo::insert(shift).waitForFinished();
    appEnv->syncModel.insert(shift).waitForFinished();
    transaction.commit();

    shiftModel->insertOrReplace({shift});
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("shift")});
    appEnv->personalShift.set(shift);
    return {QJSValue(false)};
}

#include "flows/shift/opengeneralshiftflow.h"

#include "flows/flowfactory.h"
#include "flows/order/orderflowrun.h"
#include "flows/shift/shiftcash.h"
#include "logic/logicservice.h"
#include "logic/shiftlogic.h"
#include "repos/entityrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/exceptions/textexception.h"
#include "shared/operationguard.h"
#include "shared/sql/transactionguard.h"

#include <QUuid>

VL4_REGISTER_FLOW("open_shift", OpenGeneralShiftFlow)

OpenGeneralShiftFlow::OpenGeneralShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("open_general_shift_flow"))
    , comment(args.value(QStringLiteral("comment")).toString())
    , cashBalance(args.value(QStringLiteral("cash_balance_json")).toArray())
{
    userId = args.contains(QStringLiteral("user_id")) ? args.value(QStringLiteral("user_id")).toInt()
                                                      : (env ? env->user.get().id : 0);
    uuid = args.contains(QStringLiteral("uuid")) ? args.value(QStringLiteral("uuid")).toString()
                                                 : QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ShiftCash::DateArgument date = ShiftCash::isoDate(args, QStringLiteral("open_date"));
    openDate = date.value;
    openDateMalformed = date.malformed;
}

QFuture<QList<QJSValue>> OpenGeneralShiftFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][OPENGENERALSHIFT]"),
                                            QStringLiteral("opengeneralshiftflow"),
                                            QStringLiteral("OpenGeneralShiftFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return openShift(); });
}

QList<QJSValue> OpenGeneralShiftFlow::openShift()
{
    // One opening at a time in this process; the rule below keeps other terminals out.
    OperationGuard guard(QStringLiteral("open_general_shift"));
    if (!guard.acquired())
        throw TextException(OrderFlowRun::text("Смена уже открывается"), OrderFlowRun::text("Дождитесь окончания"));

    const QString refusal = OrderFlowRun::text("Невозможно открыть смену!");
    OrderFlowRun::requireRule(businessAccessService, 0, QVariant(), refusal);
    if (openDateMalformed)
        throw TextException(refusal, OrderFlowRun::text("Неверная дата открытия смены"));
    if (!appEnv->userModel.userById(userId).isValid())
        throw TextException(OrderFlowRun::text("Пользователь не найден!"), QString());

    int cashTotal = 0;
    const QList<ShiftAmount> cashRows =
        ShiftCash::rows(cashBalance, uuid, QStringLiteral("created"), refusal, &cashTotal);

    TransactionGuard transaction;
    // A shift the point already has keeps its row: an opening never replaces it.
    if (uuid.isEmpty())
        throw TextException(refusal, OrderFlowRun::text("Неверный идентификатор смены"));
    if (logicService->shiftLogic(uuid).shift().result().isValid())
        throw TextException(refusal, OrderFlowRun::text("Смена с таким идентификатором уже есть"));

    int number = logicService->shiftLogic().nextGeneralShiftNumber().result();
    if (args.contains(QStringLiteral("number")))
        number = args.value(QStringLiteral("number")).toInt();

    Shift shift;
    shift.setUuid(uuid);
    shift.setParentUuid(QString());
    shift.setType(QStringLiteral("general"));
    shift.setUserId(userId);
    shift.setNumber(number);
    shift.setIsFiscal(false);
    shift.setCreatedBy(userId);
    shift.setCreatedAt(openDate);
    shift.setUpdatedAt(openDate);
    shift.setClosedAt(QDateTime());
    shift.setCreatedAmount(cashTotal);
    shift.setCreatedComment(comment);

    EntityRepo::insert(shift).waitForFinished();
    EntityRepo::insert(cashRows).waitForFinished();
    appEnv->syncModel.insert(shift).waitForFinished();
    appEnv->syncModel.insert(cashRows).waitForFinished();
    transaction.commit();

    // The list reaches the GUI thread before the announcement, so views reload with the row there.
    appEnv->shiftModel.insertOrReplace({shift});
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("shift"), QStringLiteral("shift_amount")});
    appEnv->generalShift.set(shift);
    appEnv->personalShift.set(Shift());
    return {QJSValue(false)};
}

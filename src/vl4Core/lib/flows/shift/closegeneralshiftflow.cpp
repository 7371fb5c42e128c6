#include "flows/shift/closegeneralshiftflow.h"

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

VL4_REGISTER_FLOW("close_shift", CloseGeneralShiftFlow)

CloseGeneralShiftFlow::CloseGeneralShiftFlow(AppEnv *env, const AppServices &services, QJsonObject args)
    : IFlow(env, services, args, QStringLiteral("close_general_shift_flow"))
    , comment(args.value(QStringLiteral("comment")).toString())
    , cashBalance(args.value(QStringLiteral("cash_balance_json")).toArray())
{
    userId = args.contains(QStringLiteral("user_id")) ? args.value(QStringLiteral("user_id")).toInt()
                                                      : (env ? env->user.get().id : 0);
    const ShiftCash::DateArgument date = ShiftCash::isoOrEpochDate(args, QStringLiteral("close_date"));
    closeDate = date.value;
    closeDateMalformed = date.malformed;
}

QFuture<QList<QJSValue>> CloseGeneralShiftFlow::run()
{
    static const OrderFlowRun::LogSite site{QStringLiteral("[FLOW][CLOSEGENERALSHIFT]"),
                                            QStringLiteral("closegeneralshiftflow"),
                                            QStringLiteral("CloseGeneralShiftFlow::run::<lambda_1>::operator ()"),
                                            LogLevel::Warning};
    return OrderFlowRun::start(site, [this] { return closeShift(); });
}

bool CloseGeneralShiftFlow::closeKktShifts(QStringList *unconfirmed) const
{
    Q_UNUSED(unconfirmed);
    return false;
}

QStringList CloseGeneralShiftFlow::reconcileAcquiring() const
{
    return {};
}

QList<QJSValue> CloseGeneralShiftFlow::closeShift()
{
    OperationGuard guard(QStringLiteral("close_general_shift"));
    if (!guard.acquired())
        throw TextException(OrderFlowRun::text("Смена уже закрывается"), OrderFlowRun::text("Дождитесь окончания"));

    const QString refusal = OrderFlowRun::text("Невозможно закрыть смену");
    OrderFlowRun::requireRule(businessAccessService, 1, QVariant(), refusal);
    if (closeDateMalformed)
        throw TextException(refusal, OrderFlowRun::text("Неверная дата закрытия смены"));
    if (!appEnv->userModel.userById(userId).isValid())
        throw TextException(OrderFlowRun::text("Пользователь не найден"), QString());

    QStringList unconfirmedRegisters;
    const bool fiscal = closeKktShifts(&unconfirmedRegisters);
    const QStringList unreconciledTerminals = reconcileAcquiring();

    TransactionGuard transaction;
    ShiftLogic logic = logicService->shiftLogic();
    // The stored row decides: another terminal's feed may have closed the shift meanwhile.
    Shift general = logic.shift().result();
    if (!general.isValid() || !general.isOpen())
        throw TextException(refusal, OrderFlowRun::text("Общая смена уже закрыта"));

    QList<Shift> shifts;
    for (Shift personal : logic.personalShifts().result()) {
        personal.setClosedAt(closeDate);
        shifts << personal;
    }

    int cashTotal = 0;
    const QList<ShiftAmount> cashRows =
        ShiftCash::rows(cashBalance, general.uuid(), QStringLiteral("closed"), refusal, &cashTotal);

    general.setClosedAt(closeDate);
    general.setUpdatedAt(closeDate);
    general.setIsFiscal(fiscal);
    general.setClosedAmount(cashTotal);
    general.setClosedComment(comment);
    shifts << general;

    EntityRepo::insert(shifts).waitForFinished();
    EntityRepo::insert(cashRows).waitForFinished();
    appEnv->syncModel.insert(shifts).waitForFinished();
    appEnv->syncModel.insert(cashRows).waitForFinished();
    transaction.commit();

    appEnv->shiftModel.insertOrReplace(shifts);
    AppEnv::postTablesChanged(appEnv, {QStringLiteral("shift_amount")});
    appEnv->generalShift.set(general);
    Shift personal = appEnv->personalShift.get();
    if (personal.isOpen()) {
        personal.setClosedAt(closeDate);
        appEnv->personalShift.set(personal);
    }

    QStringList warnings;
    if (!unconfirmedRegisters.isEmpty())
        warnings << OrderFlowRun::text("Закрытие смены на ККТ %1 не подтверждено")
                        .arg(unconfirmedRegisters.join(QStringLiteral(", ")));
    if (!unreconciledTerminals.isEmpty())
        warnings << OrderFlowRun::text("Сверка итогов с эквайрингом %1 не выполнена")
                        .arg(unreconciledTerminals.join(QStringLiteral(", ")));
    if (warnings.isEmpty())
        return {QJSValue(false)};
    return {QJSValue(false), QJSValue(warnings.join(QLatin1Char('\n')))};
}

#include "logic/logicservice.h"

#include "services/env/appenv.h"

LogicService::LogicService(AppEnv *env, QObject *parent) : IService(parent), m_env(env) {}

ClientLogic LogicService::clientLogic(const QString &uuid)
{
    return ClientLogic(uuid);
}

DiscountLogic LogicService::discountLogic(int id)
{
    return DiscountLogic(id);
}

GeneralShiftReportLogic LogicService::generalShiftReportLogic(const QString &uuid)
{
    return GeneralShiftReportLogic(uuid);
}

MaxLogsLogic LogicService::maxLogsLogic()
{
    return MaxLogsLogic{};
}

OrderLogic LogicService::orderLogic(const QString &uuid)
{
    return OrderLogic(uuid);
}

ShiftLogic LogicService::personalShiftLogic(const QString &uuid)
{
    return ShiftLogic(uuid);
}

PersonalShiftReportLogic LogicService::personalShiftReportLogic(const QString &uuid)
{
    return PersonalShiftReportLogic(uuid);
}

ReceiptLogic LogicService::receiptLogic(const QString &uuid)
{
    return ReceiptLogic(uuid);
}

ReceiptItemLogic LogicService::receiptItemLogic(const QString &uuid)
{
    return ReceiptItemLogic(uuid);
}

ReceiptItemViewLogic LogicService::receiptItemViewLogic()
{
    return ReceiptItemViewLogic();
}

ReceiptPaymentLogic LogicService::receiptPaymentLogic(const QString &uuid)
{
    return ReceiptPaymentLogic(uuid);
}

ShiftLogic LogicService::shiftLogic(const QString &uuid)
{
    if (!uuid.isEmpty())
        return ShiftLogic(uuid);
    // A copy taken under the variable's own lock.
    const Shift current = m_env->generalShift.get();
    return ShiftLogic(current.uuid());
}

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

DepartmentLogic LogicService::departmentLogic(int id)
{
    return DepartmentLogic(id);
}

DiscountStepLogic LogicService::discountStepLogic(int id)
{
    return DiscountStepLogic(id);
}

KegActionLogic LogicService::kegActionLogic(const QString &uuid)
{
    return KegActionLogic(uuid);
}

KegLogic LogicService::kegLogic(const QString &uuid)
{
    return KegLogic(uuid);
}

MenuLogic LogicService::menuLogic(int menuId)
{
    return MenuLogic(menuId);
}

MenuViewLogic LogicService::menuViewLogic()
{
    return MenuViewLogic(m_env ? &m_env->menuModel : nullptr);
}

NomenclatureLogic LogicService::nomenclatureLogic(int id)
{
    return NomenclatureLogic(id);
}

NPlusOneToClientLogic LogicService::nPlusOneToClientLogic(const QString &key)
{
    return NPlusOneToClientLogic(key);
}

OrderStatusLogic LogicService::orderStatusLogic(const QString &name)
{
    return OrderStatusLogic(name);
}

PaymentTypeLogic LogicService::paymentTypeLogic(int id)
{
    return PaymentTypeLogic(id);
}

ReceiptItemStatusAtlLogic LogicService::receiptItemStatusAtlLogic(const QString &uuid)
{
    return ReceiptItemStatusAtlLogic(uuid);
}

RecipeChangeLogic LogicService::recipeChangeLogic(const QString &uuid)
{
    return RecipeChangeLogic(uuid);
}

RecipeChangeToLogic LogicService::recipeChangeToLogic(int id)
{
    return RecipeChangeToLogic(id);
}

RecipeLogic LogicService::recipeLogic(int id)
{
    return RecipeLogic(id);
}

RewardMenuViewLogic LogicService::rewardMenuViewLogic()
{
    return RewardMenuViewLogic{};
}

TableBookingLogic LogicService::tableBookingLogic(const QString &uuid)
{
    return TableBookingLogic(uuid);
}

TableLogic LogicService::tableLogic(const QString &uuid)
{
    return TableLogic(uuid);
}

TapLogic LogicService::tapLogic(const QString &tapId)
{
    return TapLogic(tapId);
}

TapMenuViewLogic LogicService::tapMenuViewLogic()
{
    return TapMenuViewLogic{};
}

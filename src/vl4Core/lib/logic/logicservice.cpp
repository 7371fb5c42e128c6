#include "logic/logicservice.h"

LogicService::LogicService(AppEnv *env, QObject *parent) : IService(parent), m_env(env) {}

ClientLogic LogicService::clientLogic(const QString &uuid)
{
    return ClientLogic(uuid);
}

DiscountLogic LogicService::discountLogic(int id)
{
    return DiscountLogic(id);
}

OrderLogic LogicService::orderLogic(const QString &uuid)
{
    return OrderLogic(uuid);
}

ReceiptLogic LogicService::receiptLogic(const QString &uuid)
{
    return ReceiptLogic(uuid);
}

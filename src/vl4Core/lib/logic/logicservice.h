#pragma once

#include "appcore/iservice.h"
#include "logic/clientlogic.h"
#include "logic/discountlogic.h"
#include "logic/orderlogic.h"
#include "logic/receiptlogic.h"

class AppEnv;

// Hands out the small logic objects through which the program asks the point database its
// questions; each is bound to the key of one entity.
class LogicService : public IService
{
    Q_OBJECT
public:
    explicit LogicService(AppEnv *env, QObject *parent = nullptr);

    ClientLogic clientLogic(const QString &uuid);
    DiscountLogic discountLogic(int id);
    OrderLogic orderLogic(const QString &uuid);
    ReceiptLogic receiptLogic(const QString &uuid);

public slots:
    void run() override {}
    void stop() override {}

private:
    AppEnv *m_env;
};

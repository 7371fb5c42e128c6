#pragma once

#include "appcore/iservice.h"
#include "logic/clientlogic.h"
#include "logic/discountlogic.h"
#include "logic/generalshiftreportlogic.h"
#include "logic/maxlogslogic.h"
#include "logic/orderlogic.h"
#include "logic/personalshiftreportlogic.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptitemviewlogic.h"
#include "logic/receiptlogic.h"
#include "logic/receiptpaymentlogic.h"
#include "logic/shiftlogic.h"

class AppEnv;

// Hands out the small logic objects through which the program asks the point database its
// questions; each is bound to the key of one entity. The factories touch no shared state and may be
// called from any thread from construction on.
class LogicService : public IService
{
    Q_OBJECT
public:
    explicit LogicService(AppEnv *env, QObject *parent = nullptr);

    ClientLogic clientLogic(const QString &uuid);
    DiscountLogic discountLogic(int id);
    GeneralShiftReportLogic generalShiftReportLogic(const QString &uuid);
    MaxLogsLogic maxLogsLogic();
    OrderLogic orderLogic(const QString &uuid);
    // The personal shift being closed, always by its uuid.
    ShiftLogic personalShiftLogic(const QString &uuid);
    PersonalShiftReportLogic personalShiftReportLogic(const QString &uuid);
    ReceiptLogic receiptLogic(const QString &uuid);
    ReceiptItemLogic receiptItemLogic(const QString &uuid);
    ReceiptItemViewLogic receiptItemViewLogic();
    ReceiptPaymentLogic receiptPaymentLogic(const QString &uuid);
    // The shift of that uuid; without one, the environment's current general shift (an empty uuid
    // while there is none).
    ShiftLogic shiftLogic(const QString &uuid = QString());

public slots:
    void run() override {}
    void stop() override {}

private:
    AppEnv *m_env;
};

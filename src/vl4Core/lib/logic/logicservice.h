#pragma once

#include "appcore/iservice.h"
#include "logic/clientlogic.h"
#include "logic/departmentlogic.h"
#include "logic/discountlogic.h"
#include "logic/discountsteplogic.h"
#include "logic/generalshiftreportlogic.h"
#include "logic/kegactionlogic.h"
#include "logic/keglogic.h"
#include "logic/maxlogslogic.h"
#include "logic/menulogic.h"
#include "logic/menuviewlogic.h"
#include "logic/nomenclaturelogic.h"
#include "logic/nplusonetoclientlogic.h"
#include "logic/orderlogic.h"
#include "logic/orderstatuslogic.h"
#include "logic/paymenttypelogic.h"
#include "logic/personalshiftreportlogic.h"
#include "logic/receiptitemlogic.h"
#include "logic/receiptitemstatusatllogic.h"
#include "logic/receiptitemviewlogic.h"
#include "logic/receiptlogic.h"
#include "logic/receiptpaymentlogic.h"
#include "logic/recipechangelogic.h"
#include "logic/recipechangetologic.h"
#include "logic/recipelogic.h"
#include "logic/rewardmenuviewlogic.h"
#include "logic/shiftlogic.h"
#include "logic/tablebookinglogic.h"
#include "logic/tablelogic.h"
#include "logic/taplogic.h"
#include "logic/tapmenuviewlogic.h"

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

    // Catalogue and view queries.
    DepartmentLogic departmentLogic(int id);
    DiscountStepLogic discountStepLogic(int id);
    KegActionLogic kegActionLogic(const QString &uuid);
    KegLogic kegLogic(const QString &uuid);
    MenuLogic menuLogic(int menuId);
    MenuViewLogic menuViewLogic();
    NomenclatureLogic nomenclatureLogic(int id);
    NPlusOneToClientLogic nPlusOneToClientLogic(const QString &key);
    OrderStatusLogic orderStatusLogic(const QString &name);
    PaymentTypeLogic paymentTypeLogic(int id);
    ReceiptItemStatusAtlLogic receiptItemStatusAtlLogic(const QString &uuid);
    RecipeChangeLogic recipeChangeLogic(const QString &uuid);
    RecipeChangeToLogic recipeChangeToLogic(int id);
    RecipeLogic recipeLogic(int id);
    RewardMenuViewLogic rewardMenuViewLogic();
    TableBookingLogic tableBookingLogic(const QString &uuid);
    TableLogic tableLogic(const QString &uuid);
    TapLogic tapLogic(const QString &tapId);
    TapMenuViewLogic tapMenuViewLogic();

public slots:
    void run() override {}
    void stop() override {}

private:
    AppEnv *m_env;
};

/*
 * Gathers the state shared across the terminal in one QObject whose values and list models are
 * public members, reached directly and not through accessors. Configuration is held as typed
 * records, each in its own variable, while table contents live in the models. Changed tables enter
 * through postTablesChanged and leave as tablesChanged; the slots take one table by name or all
 * models at once. No lock spans the members, so two values read one after the other may belong to
 * different moments.
 */
#pragma once

#include "models/barcodemodel.h"
#include "models/chzlogmodel.h"
#include "models/departmentmodel.h"
#include "models/discountmodel.h"
#include "models/discountstepmodel.h"
#include "models/entity/order.h"
#include "models/entity/shift.h"
#include "models/entity/user.h"
#include "models/financecategorymodel.h"
#include "models/hallmodel.h"
#include "models/kktpaymentobjectmodel.h"
#include "models/kkttaskmodel.h"
#include "models/legalentitymodel.h"
#include "models/menucategoriesmodel.h"
#include "models/menumodel.h"
#include "models/orderstatusmodel.h"
#include "models/paymenttypemodel.h"
#include "models/printertaskmodel.h"
#include "models/promoimagemodel.h"
#include "models/recipechangemodel.h"
#include "models/recipechangetomodel.h"
#include "models/recipemodel.h"
#include "models/shiftmodel.h"
#include "models/syncmodel.h"
#include "models/tablemodel.h"
#include "models/usermodel.h"
#include "models/warehousewriteoffreasonmodel.h"
#include "services/env/config/commonconfig.h"
#include "services/env/config/deliveryconfig.h"
#include "services/env/config/guestscreenconfig.h"
#include "services/env/config/logconfig.h"
#include "services/env/config/maxconfig.h"
#include "services/env/config/mqttconfig.h"
#include "services/env/config/pointconfig.h"
#include "services/env/config/pointterminalconfig.h"
#include "services/env/config/syncconfig.h"
#include "services/env/config/termianlconfig.h"
#include "services/env/config/waiterconfig.h"
#include "services/env/constenvvariable.h"
#include "services/env/envvariable.h"
#include "services/env/lockenvvariable.h"
#include "services/env/serverclock.h"
#include "services/env/tableset.h"

#include <QObject>

#include <atomic>
#include <functional>

// The run-time environment of the terminal: who is signed in, the shifts, the
// selected order, the configuration and the list models of the synchronised
// tables. Every value guards itself and announces its changes; tablesChanged
// tells the views which tables to reload.
class AppEnv : public QObject
{
    Q_OBJECT
public:
    // A parent deletes the environment when it is itself deleted; without one, the creator has to.
    explicit AppEnv(QObject* parent = nullptr);
    // The destructor body runs while every member still exists. Members then go in reverse order
    // of declaration, so the models are destroyed before the variables above them; keep this in
    // mind before reordering the fields.
    ~AppEnv() override;

    // Announces changed tables from any thread: the signal is emitted later on
    // the environment's thread, in the order the calls were made.
    static void postTablesChanged(AppEnv* env, const TableSet& tables);

    ConstEnvVariable<QString> applicationVersion;
    ConstEnvVariable<QString> channel;
    ConstEnvVariable<QString> versionCode;
    ConstEnvVariable<QString> shortAppName;
    ConstEnvVariable<QString> longAppName;
    ConstEnvVariable<QString> sslVersion;

    EnvVariable<QString> currency;
    EnvVariable<qint64> lastUpdate;
    EnvVariable<ServerClock> serverClock;
    EnvVariable<bool> isOnline;
    LockEnvVariable<QString> domain;
    EnvVariable<bool> useHttps;
    EnvVariable<bool> ignoreSslError;
    LockEnvVariable<QString> host;
    LockEnvVariable<QString> terminalUuid;
    EnvVariable<bool> supportMode;
    EnvVariable<bool> useMockMode;
    // Receipt items were put in work by another terminal (a kitchen terminal learns it from its applies).
    EnvVariable<bool> itemInWork;
    EnvVariable<Shift> generalShift;
    EnvVariable<Shift> personalShift;
    EnvVariable<User> user;
    EnvVariable<Order> order;
    // A record built without a document carries its own defaults: MqttConfig is off with port
    // 1883, LogConfig is on with a push period of 30000 ms, and GuestScreenConfig lists its
    // built-in fields.
    EnvVariable<PointConfig> pointConfig;
    EnvVariable<CommonConfig> commonConfig;
    EnvVariable<TermianlConfig> terminalConfig;
    EnvVariable<WaiterConfig> waiterConfig;
    EnvVariable<SyncConfig> syncConfig;
    EnvVariable<MqttConfig> mqttConfig;
    EnvVariable<LogConfig> logConfig;
    // Held as plain text, unlike the typed records around it, so a reader has to interpret the
    // content itself.
    EnvVariable<QString> markirovkaCdns;
    EnvVariable<DeliveryConfig> deliveryConfig;
    EnvVariable<PointTerminalConfig> pointTerminalConfig;
    EnvVariable<GuestScreenConfig> guestScreenConfig;
    EnvVariable<MaxConfig> maxConfig;

    // The models are held by value, so their addresses stay the same for the life of the
    // environment. A view may keep a pointer to one, but not for longer than the environment
    // lives.
    UserModel userModel;
    ShiftModel shiftModel;
    FinanceCategoryModel financeCategoryModel;
    PaymentTypeModel paymentTypeModel;
    OrderStatusModel orderStatusModel;
    HallModel hallModel;
    TableModel tableModel;
    MenuCategoriesModel menuCategoriesModel;
    MenuModel menuModel;
    BarcodeModel barcodeModel;
    ChzLogModel chzLogModel;
    DepartmentModel departmentModel;
    LegalEntityModel legalEntityModel;
    DiscountModel discountModel;
    DiscountStepModel discountStepModel;
    SyncModel syncModel;
    KktTaskModel kktTaskModel;
    PrinterTaskModel printerTaskModel;
    KktPaymentObjectModel kktPaymentObjectModel;
    RecipeChangeModel recipeChangeModel;
    RecipeChangeToModel recipeChangeToModel;
    RecipeModel recipeModel;
    PromoImageModel promoImageModel;
    WarehouseWriteoffReasonModel warehouseWriteoffReasonModel;

    // Per-table refreshes wait until the first full refresh has ended.
    std::atomic<bool> firstSync{true};

signals:
    // One emission can cover several tables. A queued connection copies the set for its receiver,
    // which needs TableSet to be known to Qt's metatype system.
    void tablesChanged(TableSet tables);
    void updateEnv();
    void updateEnvEntity(QString table);
    // Carries no data; a receiver that needs the user or the shift has to read it from the
    // environment.
    void logOut();

public slots:
    void reset();
    void resetFirstSync();
    void forgetDomain();
    void updateModel(const QString& table);
    void updateAllModels();

private:
    bool hasGeneralShift() const;
    // Both arguments are taken by value, so they can be kept after the caller has returned;
    // whatever the callback captures by reference must live until it has run.
    void refreshThenAnnounce(QFuture<void> refresh, std::function<void()> announce);
    void refreshUser();
    // The step number comes in as an argument; no field of the class records how far a full
    // refresh has got.
    void runFullRefreshStep(int step);
};

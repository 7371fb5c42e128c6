#include "authpage.h"

#include "services/env/appenv.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "shared/networkutils.h"

AuthPage::AuthPage(AppEnv *env, const PageServices &services, LocalSyncDBService *localSync, QObject *parent)
    : IPage(env, services, parent), m_localSync(localSync)
{
    m_tableCaptions = {
        {QStringLiteral("config"), tr("Обновление настроек")},
        {QStringLiteral("user_general"), tr("Обновление пользователей")},
        {QStringLiteral("client"), tr("Обновление клиентов")},
        {QStringLiteral("shift"), tr("Обновление смен")},
        {QStringLiteral("shift_transaction"), tr("Обновление транзакций")},
        {QStringLiteral("finance_category"), tr("Обновление транзакций")},
        {QStringLiteral("menu_category"), tr("Обновление категорий меню")},
        {QStringLiteral("menu"), tr("Обновление меню")},
        {QStringLiteral("department"), tr("Обновление цехов")},
        {QStringLiteral("discount"), tr("Обновление скидок")},
        {QStringLiteral("discount_step"), tr("Обновление уровней скидок")},
        {QStringLiteral("receipt"), tr("Обновление чеков")},
        {QStringLiteral("order_status"), tr("Обновление статусов заказов")},
        {QStringLiteral("receipt_item"), tr("Обновление позиций заказов")},
        {QStringLiteral("hall"), tr("Обновление залов")},
        {QStringLiteral("table"), tr("Обновление столов")},
        {QStringLiteral("order"), tr("Обновление заказов")},
        {QStringLiteral("payment_type"), tr("Обновление типов оплат")},
        {QStringLiteral("barcode"), tr("Обновление баркодов")},
        {QStringLiteral("legal_entity"), tr("Обновление юр.лиц")},
        {QStringLiteral("kkt"), tr("Обновление ккт")},
        {QStringLiteral("printer"), tr("Обновление принтеров")},
        {QStringLiteral("acquiring"), tr("Обновление эквайрингов")},
        {QStringLiteral("scanner"), tr("Обновление сканеров")},
        {QStringLiteral("kkt_payment_object"), tr("Обновление типов позиций")},
        {QStringLiteral("recipe_item"), tr("Обновление настроек техкарты")},
        {QStringLiteral("recipe"), tr("Обновление техкарты")},
        {QStringLiteral("nomenclature"), tr("Обновление номенклатуры")},
        {QStringLiteral("recipe_change_to"), tr("Обновление модификаторов замены")},
        {QStringLiteral("recipe_change_to_size"), tr("Обновление размеров для модификаторов замены")},
        {QStringLiteral("recipe_size"), tr("Обновление размеров")},
        {QStringLiteral("receipt_item_recipe_change"), tr("Обновление подключенных модификаторов")},
        {QStringLiteral("tap"), tr("Обновление кранов")},
        {QStringLiteral("keg"), tr("Обновление кег")},
        {QStringLiteral("keg_action"), tr("Обновление действий по кегам")},
    };

    connect(&env->commonConfig, &PrivateEnvVariable::changed, this, &AuthPage::infoChanged);
    connect(&env->terminalConfig, &PrivateEnvVariable::changed, this, &AuthPage::infoChanged);
    connect(&env->supportMode, &PrivateEnvVariable::changed, this, &AuthPage::infoChanged);
    connect(&env->logConfig, &PrivateEnvVariable::changed, this, &AuthPage::infoChanged);
    connect(&env->mqttConfig, &PrivateEnvVariable::changed, this, &AuthPage::mqttIsEnabledChanged);
    connect(&env->syncModel, &QAbstractItemModel::modelReset, this, &AuthPage::countUnsyncEntityChanged);
    if (m_localSync) {
        connect(m_localSync, &ILocalSyncDbService::connectedChanged, this, &AuthPage::waiterConnectedChanged);
        // The page is the receiver: QML reads the status on the page's thread, whichever thread
        // announces the table.
        connect(m_localSync, &ISyncDBService::tableSyncing, this, &AuthPage::tableSyncing);
        connect(m_localSync, &ISyncDBService::firstSyncFinished, this, [this] { setFirstSyncDone(true); });
    }
    // A new pairing, or the sign-in cancelled, waits for a synchronisation of its own.
    connect(&env->waiterConfig, &PrivateEnvVariable::changed, this, [this] { setFirstSyncDone(false); });

    m_networkInfo = NetworkUtils::networkInfo();
    m_longVersionString = QStringLiteral("%1-%2-%3")
                              .arg(env->applicationVersion.get(), env->versionCode.get(), env->channel.get());
    m_shortVersionString = env->channel.get() == QLatin1String("stable") ? env->applicationVersion.get()
                                                                        : m_longVersionString;
}

void AuthPage::tableSyncing(const QString &table)
{
    m_loadingStatus = m_tableCaptions.value(table);
    emit loadingStatusChanged();
}

void AuthPage::setFirstSyncDone(bool done)
{
    if (m_firstSyncDone == done)
        return;
    m_firstSyncDone = done;
    emit firstSyncDoneChanged();
}

QString AuthPage::pointName() const
{
    return env->pointConfig.get().name;
}

QString AuthPage::terminalName() const
{
    return env->supportMode.get() ? QStringLiteral("#support") : env->terminalConfig.get().name;
}

QString AuthPage::domain() const
{
    return env->domain.get();
}

QString AuthPage::partner() const
{
    const CommonConfig common = env->commonConfig.get();
    return QStringLiteral("%1 %2").arg(common.partner_name, common.partner_phone).trimmed();
}

QString AuthPage::email() const
{
    return env->commonConfig.get().partner_email;
}

QString AuthPage::supportPhone() const
{
    return env->commonConfig.get().support_phone;
}

QString AuthPage::logo() const
{
    return env->commonConfig.get().logo;
}

int AuthPage::countUnsyncEntity() const
{
    return env->syncModel.rowCount(QModelIndex());
}

bool AuthPage::waiterConnected() const
{
    return m_localSync && m_localSync->isConnect();
}

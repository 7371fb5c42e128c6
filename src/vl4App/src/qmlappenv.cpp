/*
 * Keeps copies of the environment's values for QML and announces each change with a signal. Plain
 * values are copied by the constructor and then followed by subscribe(). The shift, order, table,
 * client and user fields are derived by the invalidate methods, which run on a changed value, a
 * model reset or a changed table. An order leads to the others: selectOrder() stores its client
 * and table uuids first, and the client and table lookups then work from those members. Client
 * details come from an asynchronous read, the rest from values and models at hand.
 */
#include "qmlappenv.h"

#include "logic/logicservice.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"

#include <QJsonObject>

namespace {

// A configuration whose user_id is 0 or less counts as unpaired and gives an empty map, so a view
// can test for the pairing by emptiness.
QVariantMap pairingOf(const WaiterConfig &config)
{
    return config.user_id > 0 ? config.toJson().toVariantMap() : QVariantMap();
}

} // namespace

QmlAppEnv::QmlAppEnv(AppEnv *env, LogicService *logic, QObject *parent)
    : QObject(parent), m_isOnline(true), m_currency(QStringLiteral("Р")), m_paymentSchema(QStringLiteral("standard")),
      m_env(env), m_logic(logic), m_orderViewModel(env), m_receiptItemViewModel(env, logic)
{
    m_useMock = env->useMockMode.get();
    // The shift, order and user fields are not read in this constructor; the handlers connected
    // here fill them when a signal arrives.
    connect(&env->generalShift, &PrivateEnvVariable::changed, this, &QmlAppEnv::invalidateShift);
    connect(&env->personalShift, &PrivateEnvVariable::changed, this, &QmlAppEnv::invalidatePersonalShift);
    // The table's name and the hall's name come from two models that reset separately, so either
    // reset repeats the whole lookup.
    connect(&env->hallModel, &QAbstractItemModel::modelReset, this, &QmlAppEnv::invalidateHallTable);
    connect(&env->tableModel, &QAbstractItemModel::modelReset, this, &QmlAppEnv::invalidateHallTable);
    connect(env, &AppEnv::tablesChanged, this, &QmlAppEnv::onTablesChanged);
    connect(&env->order, &PrivateEnvVariable::changed, this, &QmlAppEnv::invalidateOrder);
    connect(&env->user, &PrivateEnvVariable::changed, this, &QmlAppEnv::invalidateUser);
    m_domain = env->domain.get();
    m_waiterPairing = pairingOf(env->waiterConfig.get());
    m_lastUpdate = env->lastUpdate.get();
    m_isOnline = env->isOnline.get();
    m_currency = env->currency.get();
    m_paymentSchema = env->pointConfig.get().payment_schema;
    m_isWinterDesign = env->terminalConfig.get().is_winter_design;
    emit isWinterDesignChanged();
    subscribe();
}

QmlAppEnv::~QmlAppEnv() = default;

void QmlAppEnv::subscribe()
{
    // The environment's values may be stored from a flow's worker thread; the copies that QML
    // reads are taken and announced on this object's (the GUI) thread only.
    connect(&m_env->useMockMode, &PrivateEnvVariable::changed, this, [this] { setUseMock(m_env->useMockMode.get()); });
    connect(&m_env->domain, &PrivateEnvVariable::changed, this, [this] { setDomain(m_env->domain.get()); });
    // Goes through the same conversion as in the constructor, so an unpaired configuration becomes
    // an empty map here too.
    connect(&m_env->waiterConfig, &PrivateEnvVariable::changed, this,
            [this] { setWaiterPairing(pairingOf(m_env->waiterConfig.get())); });
    connect(&m_env->lastUpdate, &PrivateEnvVariable::changed, this, [this] { setLastUpdate(m_env->lastUpdate.get()); });
    connect(&m_env->isOnline, &PrivateEnvVariable::changed, this, [this] { setIsOnline(m_env->isOnline.get()); });
    connect(&m_env->currency, &PrivateEnvVariable::changed, this, [this] { setCurrency(m_env->currency.get()); });
    connect(&m_env->pointConfig, &PrivateEnvVariable::changed, this,
            [this] { setPaymentSchema(m_env->pointConfig.get().payment_schema); });
    connect(&m_env->terminalConfig, &PrivateEnvVariable::changed, this, [this] {
        m_isWinterDesign = m_env->terminalConfig.get().is_winter_design;
        emit isWinterDesignChanged();
    });
}

void QmlAppEnv::onTablesChanged(const TableSet &tables)
{
    // The order is handled first because it may bring another client or table uuid, which the
    // lookups below then use. The order is taken from the environment's value; no row is read
    // here.
    if (tables.contains(QStringLiteral("order")))
        invalidateOrder();
    if (tables.contains(QStringLiteral("hall")) || tables.contains(QStringLiteral("table")))
        invalidateHallTable();
    if (tables.contains(QStringLiteral("client")))
        invalidateClient();
    if (tables.contains(QStringLiteral("user")) || tables.contains(QStringLiteral("user_general")))
        invalidateUser();
}

void QmlAppEnv::invalidateShift()
{
    // One copy is taken, so the three fields belong to the same shift even if a flow stores
    // another one meanwhile. All three are set before the first signal, so a handler never sees a
    // mixture.
    const Shift shift = m_env->generalShift.get();
    m_generalShiftUuid = shift.uuid();
    m_generalShiftIsOpened = shift.isOpen();
    m_generalShiftIsFiscal = shift.is_fiscal();
    emit generalShiftUuidChanged();
    emit generalShiftIsOpenedChanged();
    emit generalShiftIsFiscalChanged();
}

void QmlAppEnv::invalidatePersonalShift()
{
    m_personalShiftUuid = m_env->personalShift.get().uuid();
    emit personalShiftUuidChanged();
}

void QmlAppEnv::invalidateOrder()
{
    writeLog(QStringLiteral("call"), QStringLiteral(__FILE__), QStringLiteral("QmlAppEnv::invalidateOrder"), __LINE__,
             LogLevel::Debug);
    // With no order in the environment, the fields of the last order stay as they are.
    if (!m_env->order.get().uuid().isEmpty())
        selectOrder();
}

void QmlAppEnv::selectOrder()
{
    // The value is read anew and may have changed since the caller's test, hence the second check
    // for an empty uuid.
    const Order order = m_env->order.get();
    if (order.uuid().isEmpty())
        return;
    m_orderUuid = order.uuid();
    m_orderNumber = order.number();
    m_orderComment = order.comment();
    m_orderCreatedBy = order.created_by();
    m_orderIsPaid = order.is_paid();
    // Compared before the member is overwritten, since the signal for the client uuid is sent only
    // on a real change.
    const bool clientChanged = m_clientUuid != order.client_uuid();
    m_clientUuid = order.client_uuid();
    m_tableUuid = order.table_uuid();
    // The remembered table belonged to the previous order. If it stayed, an order without a table
    // would get it back in invalidateHallTable().
    m_unresolvedTableUuid.clear();
    // Called even for an unchanged client, so the details are read again whenever the order is
    // refreshed.
    invalidateClient();
    invalidateHallTable();
    emit orderUuidChanged();
    emit orderNumberChanged();
    emit orderCommentChanged();
    emit orderCreatedByChanged();
    emit orderIsPaidChanged();
    if (clientChanged)
        emit clientUuidChanged();

    // The order carries only the name of its status; the title and colour to show are looked up by
    // that name.
    const OrderStatus status = m_env->orderStatusModel.orderStatusByName(order.status());
    m_orderStatusColor = status.color;
    m_orderStatusTitle = status.title;
    emit orderStatusColorChanged();
    emit orderStatusTitleChanged();
}

// Finds the names for the current table and remembers a uuid that cannot be found yet. If an order
// names table t7 before the tables are loaded, t7 moves to m_unresolvedTableUuid and the visible
// uuid is empty. The next reset of the table model puts t7 back, finds the row and clears the
// remembered uuid.
void QmlAppEnv::invalidateHallTable()
{
    if (m_tableUuid.isEmpty())
        m_tableUuid = m_unresolvedTableUuid;
    // An empty uuid skips the lookup and takes the same path as a table that was not found.
    const Table table = m_tableUuid.isEmpty() ? Table() : m_env->tableModel.tableByUuid(m_tableUuid);
    if (!table.isValid()) {
        m_unresolvedTableUuid = m_tableUuid;
        // QML sees no table at all rather than a uuid without a name.
        m_tableUuid.clear();
        m_tableName.clear();
        m_hallName.clear();
    } else {
        m_unresolvedTableUuid.clear();
        m_tableName = table.name;
        m_hallName = m_env->hallModel.hallByUuid(table.hall_uuid).name;
    }
    // Sent on both paths, even if the lookup gave the same result as before.
    emit hallNameChanged();
    emit tableUuidChanged();
    emit tableNameChanged();
}

void QmlAppEnv::invalidateClient()
{
    // Shared by the two paths below, so clearing and loading announce the same fields. The client
    // uuid is not among them; whoever changes it announces it.
    const auto announce = [this] {
        emit clientFirstnameChanged();
        emit clientLastnameChanged();
        emit clientPatronymicChanged();
        emit clientMailChanged();
        emit clientPhoneNumberChanged();
        emit clientBonusBalanceChanged();
        emit clientBonusProgrammChanged();
    };
    // Without a client the fields are emptied at once. A read still under way for an earlier
    // client is discarded later, because its uuid no longer equals the empty one.
    if (m_clientUuid.isEmpty()) {
        m_clientFirstname.clear();
        m_clientLastname.clear();
        m_clientMail.clear();
        m_clientPatronymic.clear();
        m_clientPhoneNumber.clear();
        m_clientBonusProgramm.clear();
        m_clientBonusBalance = 0;
        announce();
        return;
    }
    // Kept for the comparison on arrival: if client A was asked for and the order has since moved
    // to client B, A's details are dropped.
    const QString asked = m_clientUuid;
    thenWhileAlive(m_logic->clientLogic(asked).client(), this, [this, announce, asked](Client client) {
        // The order's guest changed while this guest was read: the bill shows only the guest it has now.
        if (asked != m_clientUuid)
            return;
        m_clientFirstname = client.firstname();
        m_clientLastname = client.lastname();
        m_clientPatronymic = client.patronymic();
        m_clientMail = client.email();
        m_clientPhoneNumber = client.phone_number();
        m_clientBonusBalance = client.bonus_balance();
        // A client without a known programme shows none, not the previous client's.
        const Discount discount = m_env->discountModel.discountById(client.discount_id());
        m_clientBonusProgramm = discount.isValid() ? discount.name : QString();
        announce();
    });
}

void QmlAppEnv::invalidateUser()
{
    // Only the id is taken from the signed-in user; the role and the names come from the row in
    // the user model, so a change in the user table shows up here.
    const User current = m_env->user.get();
    // Nobody signed in (after a lock or a log out): the names are empty, not the last employee's.
    const User row = current.isValid() ? m_env->userModel.userById(current.id) : User();
    m_userRoleName = row.role_description;
    m_userFirstname = row.firstname;
    m_userLastname = row.lastname;
    emit userRoleNameChanged();
    emit userFirstnameChanged();
    emit userLastnameChanged();
}

// This setter and those below store the value and emit without comparing, so setting an equal
// value still re-evaluates the bindings. They change only the copy in this object, and nothing is
// written back to the environment.
void QmlAppEnv::setDomain(const QString &value)
{
    m_domain = value;
    emit domainChanged();
}

// An empty map stands for no pairing.
void QmlAppEnv::setWaiterPairing(const QVariantMap &value)
{
    m_waiterPairing = value;
    emit waiterPairingChanged();
}

void QmlAppEnv::setLastUpdate(qint64 value)
{
    m_lastUpdate = value;
    emit lastUpdateChanged();
}

void QmlAppEnv::setIsOnline(bool value)
{
    m_isOnline = value;
    emit isOnlineChanged();
}

void QmlAppEnv::setUseMock(bool value)
{
    m_useMock = value;
    emit useMockChanged();
}

void QmlAppEnv::setCurrency(const QString &value)
{
    m_currency = value;
    emit currencyChanged();
}

void QmlAppEnv::setPaymentSchema(const QString &value)
{
    m_paymentSchema = value;
    emit paymentSchemaChanged();
}

// The value holds until the environment's personal shift changes, when invalidatePersonalShift()
// replaces it.
void QmlAppEnv::setPersonalShiftUuid(const QString &value)
{
    m_personalShiftUuid = value;
    emit personalShiftUuidChanged();
}

// Sets the uuid alone; the opened and fiscal flags have their own setters. A change of the general
// shift replaces all three together.
void QmlAppEnv::setGeneralShiftUuid(const QString &value)
{
    m_generalShiftUuid = value;
    emit generalShiftUuidChanged();
}

void QmlAppEnv::setGeneralShiftIsOpened(bool value)
{
    m_generalShiftIsOpened = value;
    emit generalShiftIsOpenedChanged();
}

void QmlAppEnv::setGeneralShiftIsFiscal(bool value)
{
    m_generalShiftIsFiscal = value;
    emit generalShiftIsFiscalChanged();
}

// Title and colour are set separately here, while selectOrder() derives both from the order's
// status and overwrites them.
void QmlAppEnv::setOrderStatusTitle(const QString &value)
{
    m_orderStatusTitle = value;
    emit orderStatusTitleChanged();
}

void QmlAppEnv::setOrderStatusColor(const QString &value)
{
    m_orderStatusColor = value;
    emit orderStatusColorChanged();
}

// Does not load the order: the number, comment and other fields keep their values until their own
// setters or selectOrder() change them.
void QmlAppEnv::setOrderUuid(const QString &value)
{
    m_orderUuid = value;
    emit orderUuidChanged();
}

void QmlAppEnv::setOrderNumber(const QString &value)
{
    m_orderNumber = value;
    emit orderNumberChanged();
}

void QmlAppEnv::setOrderComment(const QString &value)
{
    m_orderComment = value;
    emit orderCommentChanged();
}

void QmlAppEnv::setOrderCreatedBy(int value)
{
    m_orderCreatedBy = value;
    emit orderCreatedByChanged();
}

void QmlAppEnv::setOrderIsPaid(bool value)
{
    m_orderIsPaid = value;
    emit orderIsPaidChanged();
}

// Replaced at the next table lookup by the name of the hall that the table belongs to.
void QmlAppEnv::setHallName(const QString &value)
{
    m_hallName = value;
    emit hallNameChanged();
}

void QmlAppEnv::setTableUuid(const QString &value)
{
    m_tableUuid = value;
    // An explicit choice, an empty one included, must hold. A remembered uuid would otherwise
    // bring the old table back at the next model reset when the value is empty.
    m_unresolvedTableUuid.clear();
    emit tableUuidChanged();
}

// Does not touch the table uuid, so the next lookup by that uuid overwrites this name.
void QmlAppEnv::setTableName(const QString &value)
{
    m_tableName = value;
    emit tableNameChanged();
}

// Does not read the client's details; invalidateClient() does that. It does make a read under way
// for another client obsolete, since the uuids are compared on arrival.
void QmlAppEnv::setClientUuid(const QString &value)
{
    m_clientUuid = value;
    emit clientUuidChanged();
}

// This and the other client fields below are overwritten by the next invalidateClient(), with the
// client's data or with empty values.
void QmlAppEnv::setClientFirstname(const QString &value)
{
    m_clientFirstname = value;
    emit clientFirstnameChanged();
}

void QmlAppEnv::setClientLastname(const QString &value)
{
    m_clientLastname = value;
    emit clientLastnameChanged();
}

void QmlAppEnv::setClientPatronymic(const QString &value)
{
    m_clientPatronymic = value;
    emit clientPatronymicChanged();
}

void QmlAppEnv::setClientPhoneNumber(const QString &value)
{
    m_clientPhoneNumber = value;
    emit clientPhoneNumberChanged();
}

void QmlAppEnv::setClientMail(const QString &value)
{
    m_clientMail = value;
    emit clientMailChanged();
}

void QmlAppEnv::setClientBonusBalance(int value)
{
    m_clientBonusBalance = value;
    emit clientBonusBalanceChanged();
}

void QmlAppEnv::setClientBonusProgramm(const QString &value)
{
    m_clientBonusProgramm = value;
    emit clientBonusProgrammChanged();
}

// Role and names are overwritten together by invalidateUser(), at a change of the signed-in user
// or of the user tables.
void QmlAppEnv::setUserRoleName(const QString &value)
{
    m_userRoleName = value;
    emit userRoleNameChanged();
}

void QmlAppEnv::setUserFirstname(const QString &value)
{
    m_userFirstname = value;
    emit userFirstnameChanged();
}

void QmlAppEnv::setUserLastname(const QString &value)
{
    m_userLastname = value;
    emit userLastnameChanged();
}


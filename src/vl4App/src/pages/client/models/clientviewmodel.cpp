/*
 * Reads the guests from the database and serves them to QML through list-model roles. A load binds
 * the uuid of the selected order's guest to the statement, turns the result into rows on a pool
 * thread and hands them to the base model, after which data() answers from the rows held. The
 * constructor ties reloads to the two tables the statement uses and to a change of the order's
 * guest. The failure of a load is logged here and passed on through the returned future.
 */
#include "clientviewmodel.h"

#include "base/failurerecord.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "shared/alivecontinuation.h"
#include "shared/sql/asyncsqlquery.h"

#include <QSqlQuery>

namespace {

// Creation times are stored as ISO text or as seconds since the epoch; both sort as seconds, and an
// unreadable or missing time sorts first.
const QString createdAtSeconds =
    QStringLiteral("(CASE WHEN typeof(%1) = 'text' THEN CAST(strftime('%s', %1) AS INTEGER) ELSE %1 END)")
        .arg(QStringLiteral("c.created_at"));

// The order's guest stays listed while inactive, so that the waiter can see and detach it.
const QString selectClients = QStringLiteral(R"(
SELECT c.*, COALESCE(d.name, '') AS discount_name
FROM client c
LEFT JOIN discount d ON d.id = c.discount_id AND d.deleted_at IS NULL AND d.type IN ('client_simple', 'client_bonus')
WHERE c.deleted_at IS NULL AND (c.is_active = 1 OR c.uuid = ?)
ORDER BY %1, c.uuid
)").arg(createdAtSeconds);

// Columns are found by name, so their order in "c.*" does not matter. A NULL converts to the
// type's empty value, which overrides the defaults of ClientRow: a NULL is_male gives false
// although the field starts as true.
QList<ClientRow> readClients(QSqlQuery &query)
{
    QList<ClientRow> rows;
    while (query.next()) {
        ClientRow row;
        row.id = query.value(QStringLiteral("id")).toInt();
        row.uuid = query.value(QStringLiteral("uuid")).toString();
        row.firstName = query.value(QStringLiteral("firstname")).toString();
        row.lastName = query.value(QStringLiteral("lastname")).toString();
        row.patronymic = query.value(QStringLiteral("patronymic")).toString();
        row.phoneNumber = query.value(QStringLiteral("phone_number")).toString();
        row.dateBirth = query.value(QStringLiteral("date_birth")).toString();
        row.isMale = query.value(QStringLiteral("is_male")).toBool();
        row.bonusBalance = query.value(QStringLiteral("bonus_balance")).toInt();
        row.isActive = query.value(QStringLiteral("is_active")).toBool();
        row.cardNumber = query.value(QStringLiteral("card_number")).toString();
        row.email = query.value(QStringLiteral("email")).toString();
        row.comment = query.value(QStringLiteral("comment")).toString();
        // The id is the client's own column and stays set when the join finds no programme, for
        // example a deleted one; only the name is then empty.
        row.discountId = query.value(QStringLiteral("discount_id")).toInt();
        row.discountName = query.value(QStringLiteral("discount_name")).toString();
        rows.append(row);
    }
    return rows;
}

} // namespace

ClientViewModel::ClientViewModel(const AppEnv *env, QObject *parent)
    : AbstractViewModelV2<ClientRow>(Start::Inactive, parent), m_env(env)
{
    static const TableSet watched{QStringLiteral("client"), QStringLiteral("discount")};
    AppEnv *environment = const_cast<AppEnv *>(env);
    // The set must name the tables of selectClients: a table joined there later needs an entry
    // here, or its changes leave the list stale.
    reloadOnTables(environment, watched);
    // Returning true asks for a reload. The comparison with the remembered uuid filters out order
    // changes that keep the guest, such as a switch between two orders of the same guest.
    reloadOnChange(&environment->order, [this] {
        const QString uuid = orderClientUuid();
        if (uuid == m_orderClientUuid)
            return false;
        m_orderClientUuid = uuid;
        return true;
    });
}

ClientViewModel::~ClientViewModel() = default;

// Read from the order at each call, so a load binds the guest current at its start and not the one
// remembered by the watcher.
QString ClientViewModel::orderClientUuid() const
{
    return m_env->order.get().client_uuid();
}

QFuture<void> ClientViewModel::templateUpdate()
{
    // The rows are read and handed over on the pool thread that ran the statement; the end is taken on the
    // model's thread, where the failure is logged.
    return onFailedOnce(thenWhileAlive(AsyncSQLQuery::execThen(selectClients, QVariantList{orderClientUuid()},
                                                  [receiver = receiver()](QSqlQuery query) {
                                                      // The lambda captures the receiver by value instead
                                                      // of the model, because it runs on a pool thread
                                                      // where the model must not be touched.
                                                      deliverRows(receiver, readClients(query));
                                                  }),
                          this, []() {}), [](const AppException &error) {
            writeLog(FailureRecord::labelled("[VMODEL][CLIENT] op=load status=error ", error),
                     QStringLiteral(__FILE__), QStringLiteral("ClientViewModel::templateUpdate"), __LINE__,
                     LogLevel::Warning);
            // Raised again after logging, so that the returned future still ends as failed;
            // otherwise a failed load would look like a completed one.
            error.raise();
        });
}

int ClientViewModel::rowCount(const QModelIndex &parent) const
{
    return AbstractViewModelV2<ClientRow>::rowCount(parent);
}

// The range check also covers an invalid index, whose row is -1. A role outside the enum,
// Qt::DisplayRole included, gives an invalid QVariant.
QVariant ClientViewModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const ClientRow &row = m_rows.at(index.row());
    switch (role) {
    case IdRole: return row.id;
    case UuidRole: return row.uuid;
    case FirstNameRole: return row.firstName;
    case LastNameRole: return row.lastName;
    case PatronymicRole: return row.patronymic;
    case PhoneNumberRole: return row.phoneNumber;
    case DateBirthRole: return row.dateBirth;
    case IsMaleRole: return row.isMale;
    case BonusBalanceRole: return row.bonusBalance;
    case IsActiveRole: return row.isActive;
    case CardNumberRole: return row.cardNumber;
    case EmailRole: return row.email;
    case CommentRole: return row.comment;
    case DiscountIdRole: return row.discountId;
    case DiscountNameRole: return row.discountName;
    default: return {};
    }
}

// These are the names QML delegates bind to. A new role needs its enum value, a case in data() and
// an entry here.
QHash<int, QByteArray> ClientViewModel::roleNames() const
{
    return {
        {IdRole, "idRole"},
        {UuidRole, "uuidRole"},
        {FirstNameRole, "firstNameRole"},
        {LastNameRole, "lastNameRole"},
        {PatronymicRole, "patronymicRole"},
        {PhoneNumberRole, "phoneNumberRole"},
        {DateBirthRole, "dateBirthRole"},
        {IsMaleRole, "isMaleRole"},
        {BonusBalanceRole, "bonusBalanceRole"},
        {IsActiveRole, "isActiveRole"},
        {CardNumberRole, "cardNumberRole"},
        {EmailRole, "emailRole"},
        {CommentRole, "commentRole"},
        {DiscountIdRole, "discountIdRole"},
        {DiscountNameRole, "discountNameRole"},
    };
}

#include "flows/authqrflow.h"

#include "flows/flowfactory.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/env/config/waiterconfig.h"
#include "services/logs/writelog.h"
#include "services/syncdb/local/localsyncdbservice.h"
#include "services/syncdb/local/peerpresence.h"
#include "services/vlapi/ipointservice.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/pooltask.h"
#include "shared/quoting.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/transactionguard.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QThreadPool>

VL4_REGISTER_FLOW("auth_qr", AuthQRFlow)

namespace {

const QString kSource = QStringLiteral("authqrflow.cpp");
const QString kDemoAddress = QStringLiteral("demodata");
const QString kDemoPinDefault = QStringLiteral("3582");

QString text(const char *source)
{
    return QCoreApplication::translate("AuthQRFlow", source);
}

void logFailure(const QString &reason, const char *function, int line)
{
    writeLog(QStringLiteral("[FLOW][AUTHQR] status=error ") + reason, kSource, QString::fromLatin1(function), line,
             LogLevel::Critical);
}

void logFailure(const AppException &failure, const QString &reason, const char *function, int line)
{
    logFailure(reason + QStringLiteral("msg=") + Quoting::debugQuoted(failure.message()) + QStringLiteral(" desc=")
                   + Quoting::debugQuoted(failure.description()),
               function, line);
}

// A hub record the terminal can reach: a WebSocket port, the token its handshake needs and at least
// one LAN address to dial.
bool isUsableHub(const QJsonObject &hub)
{
    const LocalSync::PeerPresence presence = LocalSync::PeerPresence::fromJson(hub);
    return presence.ws_port != 0 && !presence.ws_token.isEmpty() && !presence.lan.isEmpty();
}

// How the demonstration keeps one of its rows once the point holds it.
enum class DemoRowKind {
    // Reference data of the demonstration: any other row of its table belongs to another point and
    // refuses the demonstration; the row itself is written again when missing or changed.
    Catalogue,
    // The point's first general shift: once any general shift is there, shifts are the waiter's own
    // work, and none is written, reopened or replaced.
    FirstGeneralShift,
};

// One row of the demonstration point. `identity` names the columns that tell the demonstration's own
// row apart from a row of a working point that happens to share its id.
struct DemoRow
{
    QString table;
    QStringList columns;
    QVariantList values;
    QStringList identity;
    DemoRowKind kind = DemoRowKind::Catalogue;
};

// One grant per right the access service knows (0 to 27).
const QString kDemoAccess = QString(28, QLatin1Char('a'));

QList<DemoRow> demoRows(const QString &pin)
{
    const QStringList user{"id",        "firstname",  "lastname",   "pin",   "role_description",
                           "is_active", "created_at", "updated_at", "access"};
    const QStringList hall{"id", "uuid", "name", "created_at", "updated_at"};
    const QStringList table{"id", "uuid", "hall_uuid", "name", "x", "y", "width", "height", "shape", "max_guests",
                            "created_at", "updated_at"};
    const QStringList category{"id", "uuid", "name", "sort_position", "created_at", "updated_at"};
    const QStringList menu{"id", "uuid", "category_id", "name", "price", "is_bulk", "is_active", "is_free_price",
                           "sort_position", "created_at", "updated_at"};
    const QStringList payment{"id", "type", "name", "is_fiscal", "is_active", "icon", "created_at", "updated_at"};
    const QStringList shift{"id", "uuid", "type", "number", "user_id", "is_fiscal", "created_by", "created_at",
                            "updated_at"};
    const QStringList byUuid{"id", "uuid"};
    return {
        // Every right granted: without rights the demonstration's waiter could not take a single order.
        {"user_general", user, {1, "Demo", "User", pin, "Официант", 1, 0, 0, kDemoAccess}, {"id", "firstname", "lastname"}},
        {"hall", hall, {1, "demo-hall-uuid-1", "Основной зал", 0, 0}, byUuid},
        {"table", table, {1, "demo-table-uuid-1", "demo-hall-uuid-1", "Стол 1", 10, 10, 120, 80, "rect", 4, 0, 0}, byUuid},
        {"table", table, {2, "demo-table-uuid-2", "demo-hall-uuid-1", "Стол 2", 150, 10, 120, 80, "rect", 4, 0, 0}, byUuid},
        {"menu_category", category, {1, "demo-cat-uuid-1", "Основное меню", QStringLiteral("1"), 0, 0}, byUuid},
        {"menu", menu, {1, "demo-menu-uuid-1", 1, "Бургер", 35000, 0, 1, 0, 1, 0, 0}, byUuid},
        {"menu", menu, {2, "demo-menu-uuid-2", 1, "Пицца", 45000, 0, 1, 0, 2, 0, 0}, byUuid},
        {"menu", menu, {3, "demo-menu-uuid-3", 1, "Кола 0.5л", 15000, 0, 1, 0, 3, 0, 0}, byUuid},
        {"payment_type", payment, {1, "cash", "Наличные", 1, 1, "cash", 0, 0}, {"id", "type", "name"}},
        {"payment_type", payment, {2, "cashless", "Карта", 1, 1, "card", 0, 0}, {"id", "type", "name"}},
        {"shift", shift, {1, "demo-shift-uuid-1", "general", 1, 1, 0, 1, 1, 1}, byUuid, DemoRowKind::FirstGeneralShift},
    };
}

QString quotedTable(const QString &table)
{
    return QLatin1Char('`') + table + QLatin1Char('`');
}

int countOf(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery count = AsyncSQLQuery::exec(sql, values).result();
    return count.next() ? count.value(0).toInt() : 0;
}

// "a IS ? AND b IS ?" over the named columns of the row, with their values appended to `values`.
QString sameAs(const DemoRow &row, const QStringList &columns, QVariantList &values)
{
    QStringList parts;
    for (const QString &column : columns) {
        parts.append(QStringLiteral("%1 IS ?").arg(column));
        values.append(row.values.at(row.columns.indexOf(column)));
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

// A pairing stored at an earlier sign-in that names a hub: the terminal belongs to a real point, whose
// hub would also feed its data over the demonstration's. A PIN sign-in in the demonstration stores a
// pairing without a hub, which is no such sign.
bool pairedWithHub()
{
    const QJsonObject stored = QJsonDocument::fromJson(ENVRepo::selectENV(WaiterConfig().key()).toUtf8()).object();
    return !WaiterConfig(stored).hub.isEmpty();
}

// Whether a table of the demonstration's reference data holds a row that is not one of its own: a
// user, hall, table, category, dish or payment type of another point, which the demonstration must
// never overwrite. The waiter's own work in the demonstration (orders, receipts, items, shifts,
// comments, discounts, guests) lies in other tables and never counts.
bool holdsAnotherPointsCatalogue(const QList<DemoRow> &rows)
{
    QStringList tables;
    for (const DemoRow &row : rows) {
        if (row.kind == DemoRowKind::Catalogue && !tables.contains(row.table))
            tables.append(row.table);
    }
    for (const QString &table : tables) {
        QStringList demoConditions;
        QVariantList values;
        for (const DemoRow &row : rows) {
            if (row.table == table)
                demoConditions.append(sameAs(row, row.identity, values));
        }
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT (%2)")
                                .arg(quotedTable(table), demoConditions.join(QStringLiteral(" OR ")));
        if (countOf(sql, values) > 0)
            return true;
    }
    return false;
}

void insertDemoRow(const DemoRow &row)
{
    QStringList placeholders;
    for (qsizetype i = 0; i < row.columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                            .arg(quotedTable(row.table), row.columns.join(QStringLiteral(", ")),
                                 placeholders.join(QStringLiteral(", ")));
    AsyncSQLQuery::exec(sql, row.values).waitForFinished();
}

// Sets the demonstration's own columns of its row and leaves the others (a dish on the stop list or
// among the favourites) as the waiter left them.
void updateDemoRow(const DemoRow &row)
{
    QStringList assignments;
    for (const QString &column : row.columns)
        assignments.append(QStringLiteral("%1 = ?").arg(column));
    QVariantList values = row.values;
    const QString where = sameAs(row, row.identity, values);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(quotedTable(row.table), assignments.join(QStringLiteral(", ")), where);
    AsyncSQLQuery::exec(sql, values).waitForFinished();
}

// Writes one demonstration row where it is missing or changed; a row as it should be is not touched.
void writeDemoRow(const DemoRow &row)
{
    if (row.kind == DemoRowKind::FirstGeneralShift) {
        if (countOf(QStringLiteral("SELECT COUNT(*) FROM shift WHERE type = 'general'")) == 0)
            insertDemoRow(row);
        return;
    }
    QVariantList whole;
    const QString same = sameAs(row, row.columns, whole);
    if (countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quotedTable(row.table), same), whole) > 0)
        return;
    QVariantList identity;
    const QString own = sameAs(row, row.identity, identity);
    if (countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quotedTable(row.table), own), identity) > 0)
        updateDemoRow(row);
    else
        insertDemoRow(row);
}

} // namespace

AuthQRFlow::AuthQRFlow(AppEnv *env, const AppServices &services, const QJsonObject &args)
    : IFlow(env, services, args, QStringLiteral("auth_qr_flow"))
    , pointService(services.vlApiService)
    , localSyncDbService(qobject_cast<LocalSyncDBService *>(services.localSyncDbService))
{
}

QString AuthQRFlow::demoPinKey()
{
    return QStringLiteral("demo-pin");
}

QFuture<QList<QJSValue>> AuthQRFlow::run()
{
    const QString address = Quoting::textArgument(args, QStringLiteral("host_ip")).trimmed();
    if (address == kDemoAddress) {
        AppEnv *env = appEnv;
        return startOnPool(QThreadPool::globalInstance(), [this, env] {
            QList<QJSValue> result = demo();
            if (result.size() == 1 && !result.first().toBool())
                AppEnv::postTablesChanged(env, {QStringLiteral("shift"), QStringLiteral("order"),
                                                QStringLiteral("hall"), QStringLiteral("table")});
            return result;
        });
    }

    const QString code = Quoting::textArgument(args, QStringLiteral("code")).trimmed();
    if (code.isEmpty() || args.contains(QStringLiteral("hub"))) {
        const QJsonObject pairing = args;
        return startOnPool(QThreadPool::globalInstance(), [this, pairing] { return pair(pairing); });
    }

    const int port = args.value(QStringLiteral("port")).toInt(0);
    if (address.isEmpty() || port < 1 || port > 65535 || !localSyncDbService) {
        logFailure(QStringLiteral("reason=bad-address"), "AuthQRFlow::run", __LINE__);
        return finished({QJSValue(text("Не удалось подключиться к кассе.")),
                         QJSValue(text("Укажите адрес и порт из окна QR главной кассы"))});
    }

    QFuture<QList<QJSValue>> paired =
        unwrapOnce(thenOnce(localSyncDbService->requestPairing(address, quint16(port), code), [this](const QJsonObject &pairing) {
            return startOnPool(QThreadPool::globalInstance(), [this, pairing] { return pair(pairing); });
        }));
    return onFailedOnce(paired, [](const AppException &failure) -> QList<QJSValue> {
        logFailure(failure, QStringLiteral("reason=pair "), "AuthQRFlow::run::<lambda_5>::operator ()", __LINE__);
        return {QJSValue(failure.message()), QJSValue(failure.description())};
    });
}

QList<QJSValue> AuthQRFlow::pair(const QJsonObject &pairing)
{
    const WaiterConfig config(pairing);
    if (!isUsableHub(config.hub)) {
        logFailure(QStringLiteral("reason=no-hub"), "AuthQRFlow::pair", __LINE__);
        return {QJSValue(text("Не удалось подключиться к серверу.")),
                QJSValue(text("Отсканируйте QR-код главной кассы или введите код с её экрана"))};
    }
    try {
        ENVRepo::insertENV(config.key(),
                           QString::fromUtf8(QJsonDocument(config.toJson()).toJson(QJsonDocument::Compact)));
        signIn(config);
    } catch (const AppException &failure) {
        logFailure(failure, QString(), "AuthQRFlow::pair", __LINE__);
        return {QJSValue(text("Не удалось подключиться к серверу.")), QJSValue(failure.message())};
    }
    return {QJSValue(false)};
}

QList<QJSValue> AuthQRFlow::demo()
{
    try {
        // The judgement and the rows share one write transaction: either the whole demonstration
        // point is there afterwards, or nothing of this run.
        TransactionGuard transaction;
        QString pin = ENVRepo::selectENV(demoPinKey());
        if (pin.isEmpty())
            pin = kDemoPinDefault;
        const QList<DemoRow> rows = demoRows(pin);
        if (pairedWithHub() || holdsAnotherPointsCatalogue(rows)) {
            transaction.rollback();
            logFailure(QStringLiteral("reason=working-data"), "AuthQRFlow::demo", __LINE__);
            return {QJSValue(text("Демонстрационный режим недоступен")),
                    QJSValue(text("На терминале уже есть данные точки"))};
        }
        // Entered again, the demonstration point keeps the waiter's orders and shifts as they are.
        for (const DemoRow &row : rows)
            writeDemoRow(row);
        transaction.commit();

        WaiterConfig config;
        config.user_id = 1;
        signIn(config);
    } catch (const AppException &failure) {
        logFailure(failure, QString(), "AuthQRFlow::demo", __LINE__);
        return {QJSValue(text("Не удалось подключиться к серверу.")), QJSValue(failure.message())};
    }
    return {QJSValue(false)};
}

void AuthQRFlow::signIn(const WaiterConfig &config)
{
    appEnv->terminalUuid.lock();
    appEnv->waiterConfig.set(config);
    if (pointService)
        emit pointService->logged();
}

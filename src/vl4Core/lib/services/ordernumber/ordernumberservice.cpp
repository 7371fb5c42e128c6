#include "services/ordernumber/ordernumberservice.h"

#include "logic/logicservice.h"
#include "repos/envrepo.h"
#include "services/env/appenv.h"
#include "services/logs/writelog.h"
#include "services/syncdb/local/synclink.h"
#include "shared/alivecontinuation.h"
#include "shared/exceptions/appexception.h"
#include "shared/epochseconds.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QSqlQuery>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace {

const QString kIssuedKey = QStringLiteral("order-numbers");
const QString kSource = QStringLiteral("services/ordernumber/ordernumberservice");
constexpr int kKeptNumbers = 200;

bool isLoopMode(const QString &mode)
{
    return mode.startsWith(QLatin1String("loop_100_"));
}

bool isShiftMode(const QString &mode)
{
    return mode == QLatin1String("shift_without_deleted") || mode == QLatin1String("shift_with_deleted");
}

bool deletedCount(const QString &mode)
{
    return mode == QLatin1String("shift_with_deleted") || mode == QLatin1String("point_with_deleted")
           || mode == QLatin1String("loop_100_with_deleted");
}

// Whether the row's time column holds a time other than zero.
bool hasTime(const QString &sql, const QString &uuid)
{
    QSqlQuery query = AsyncSQLQuery::exec(sql, QVariantList{uuid}).result();
    return query.next() && variantToEpochSeconds(query.value(0)) != 0;
}

bool isShiftClosed(const QString &shiftUuid)
{
    if (shiftUuid.isEmpty())
        return false;
    return hasTime(QStringLiteral("SELECT closed_at FROM shift WHERE uuid = ?"), shiftUuid);
}

bool isOrderDeleted(const QString &orderUuid)
{
    return hasTime(QStringLiteral("SELECT deleted_at FROM \"order\" WHERE uuid = ?"), orderUuid);
}

// The outcome of one question to the hub, shared between the waiting caller and the link's thread.
// Whatever becomes of the question, the waiter is released: by the answer, by a failure, or when the
// last piece of work that could still answer is dropped unfinished (a cancelled request).
struct HubAnswer
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::optional<QJsonObject> response;
    std::exception_ptr failure;

    void finish(std::optional<QJsonObject> answer, std::exception_ptr error)
    {
        {
            std::lock_guard guard(lock);
            if (done)
                return;
            done = true;
            response = std::move(answer);
            failure = error;
        }
        changed.notify_all();
    }
};

struct HubAnswerGuard
{
    std::shared_ptr<HubAnswer> answer;
    ~HubAnswerGuard() { answer->finish(std::nullopt, nullptr); }
};

} // namespace

namespace LocalSync {

quint8 localSyncRole(const AppEnv *env)
{
    if (env->supportMode.get())
        return 0;
    const QString app = env->shortAppName.get();
    if (app == QLatin1String("wt"))
        return env->waiterConfig.get().user_id > 0 ? 2 : 0;
    const TermianlConfig terminal = env->terminalConfig.get();
    if (terminal.user_id <= 0)
        return 0;
    return app == QLatin1String("tr") && terminal.is_master ? 1 : 2;
}

QString unsentChangesCondition(quint8 role)
{
    return role == 1 ? QStringLiteral("is_sync = 0") : QStringLiteral("origin IS NULL AND is_sync = 0");
}

} // namespace LocalSync

qint32 orderNumberValue(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    bool ok = false;
    const qint32 value = digits.toInt(&ok, 10);
    return ok ? value : 0;
}

QString nextOrderNumber(const QString &previous, bool loop)
{
    const qint64 value = orderNumberValue(previous);
    if (loop && value >= 100)
        return QStringLiteral("1");
    return QString::number(value + 1);
}

bool isNumberAhead(const QString &candidate, const QString &reference, bool loop)
{
    const qint64 a = orderNumberValue(candidate);
    const qint64 r = orderNumberValue(reference);
    if (!loop)
        return a > r;
    const qint64 d = (a - r + 100) % 100;
    return d >= 1 && d <= 50;
}

OrderNumberService::OrderNumberService(AppEnv *env, LogicService *logic, QObject *parent)
    : QObject(parent)
    , env(env)
    , logic(logic)
{
    notePool.setMaxThreadCount(1);
    // The thread keeps its database connection for the life of the service.
    notePool.setExpiryTimeout(-1);
}

QString OrderNumberService::orderNumber(const QString &orderUuid, const QString &shiftUuid)
{
    if (std::optional<QString> number = askHub(orderUuid, shiftUuid))
        return *number;
    return issueLocally(orderUuid, shiftUuid);
}

void OrderNumberService::setLink(LocalSync::SyncLink *value)
{
    std::unique_lock guard(linkLock);
    link = value;
}

void OrderNumberService::setHubWaitMs(int ms)
{
    hubWaitMs.store(ms);
}

std::optional<QString> OrderNumberService::askHub(const QString &orderUuid, const QString &shiftUuid)
{
    auto answer = std::make_shared<HubAnswer>();
    {
        // Held only while the question is handed over, never while waiting: a link replaced after this
        // drops the posted question with itself, and the guard below then releases the wait.
        std::shared_lock linkGuard(linkLock);
        LocalSync::SyncLink *current = link;
        if (!current)
            return std::nullopt;
        std::shared_ptr<HubAnswerGuard> guard(new HubAnswerGuard{answer});
        const QJsonObject args{{QStringLiteral("order_uuid"), orderUuid}, {QStringLiteral("shift_uuid"), shiftUuid}};
        QMetaObject::invokeMethod(
            current,
            [current, args, answer, guard] {
                onFailedWhileAlive(thenWhileAlive(current->request(QStringLiteral("order_number"), args), current, [answer, guard](const QJsonObject &response) { answer->finish(response, nullptr); }), current, [answer, guard] { answer->finish(std::nullopt, std::current_exception()); });
            },
            Qt::QueuedConnection);
    }

    QString unreachable;
    {
        std::unique_lock lock(answer->lock);
        // The hub may never answer (or its answer may be lost): never keep the order flow waiting for good.
        if (!answer->changed.wait_for(lock, std::chrono::milliseconds(hubWaitMs.load()), [&] { return answer->done; }))
            unreachable = tr("Главная касса не ответила");
    }
    if (unreachable.isEmpty() && answer->failure) {
        try {
            std::rethrow_exception(answer->failure);
        } catch (const AppException &failure) {
            unreachable = failure.message();
        }
    } else if (unreachable.isEmpty() && !answer->response) {
        // The request was given up without an answer: as good as an unreachable hub.
        unreachable = tr("Запрос к главной кассе отменён");
    }
    if (!unreachable.isEmpty()) {
        writeLog(QStringLiteral("[ORDER][NUMBER] op=hub status=unreachable msg=\"%1\"").arg(unreachable), kSource,
                 QStringLiteral("OrderNumberService::askHub"), __LINE__, LogLevel::Warning);
        return numberFromDatabase(shiftUuid);
    }
    const QJsonObject response = *answer->response;
    if (response.value(QStringLiteral("ok")).toBool(false))
        return response.value(QStringLiteral("number")).toString();
    throw TextException(response.value(QStringLiteral("error_message")).toString(),
                        response.value(QStringLiteral("error_description")).toString());
}

QString OrderNumberService::issueLocally(const QString &orderUuid, const QString &shiftUuid)
{
    QMutexLocker locker(&mutex);
    IssuedNumbers list = loadIssued();
    const QString scope = scopeFor(shiftUuid);
    if (scope != list.scope)
        list = IssuedNumbers{scope, {}};
    for (const IssuedNumber &entry : std::as_const(list.issued)) {
        if (entry.order_uuid == orderUuid)
            return entry.number;
    }
    if (isShiftClosed(shiftUuid))
        throw TextException(tr("Смена уже закрыта"), tr("Заказ нельзя создать в закрытой смене"));
    const QString number = nextOrderNumber(previousNumber(list, shiftUuid), isLoopMode(mode()));
    list.issued.append(IssuedNumber{orderUuid, number});
    while (list.issued.size() > kKeptNumbers)
        list.issued.removeFirst();
    saveIssued(list);
    return number;
}

QString OrderNumberService::numberFromDatabase(const QString &shiftUuid)
{
    return nextOrderNumber(maxNumberInDatabase(shiftUuid), isLoopMode(mode()));
}

QString OrderNumberService::previousNumber(const IssuedNumbers &list, const QString &shiftUuid)
{
    const bool withDeleted = deletedCount(mode());
    for (auto it = list.issued.crbegin(); it != list.issued.crend(); ++it) {
        if (withDeleted || !isOrderDeleted(it->order_uuid))
            return it->number;
    }
    return maxNumberInDatabase(shiftUuid);
}

QString OrderNumberService::maxNumberInDatabase(const QString &shiftUuid)
{
    const QString current = mode();
    return logic->shiftLogic(shiftUuid).maxOrderNumber(deletedCount(current), isShiftMode(current)).result();
}

QString OrderNumberService::scopeFor(const QString &shiftUuid) const
{
    return isShiftMode(mode()) ? shiftUuid : QStringLiteral("point");
}

QString OrderNumberService::mode() const
{
    return env->pointConfig.get().type_numbering_orders;
}

OrderNumberService::IssuedNumbers OrderNumberService::loadIssued() const
{
    const QJsonObject stored = QJsonDocument::fromJson(ENVRepo::selectENV(kIssuedKey).toUtf8()).object();
    IssuedNumbers list;
    list.scope = stored.value(QStringLiteral("scope")).toString();
    for (const QJsonValue &value : stored.value(QStringLiteral("issued")).toArray()) {
        const QJsonObject entry = value.toObject();
        list.issued.append(IssuedNumber{entry.value(QStringLiteral("order_uuid")).toString(),
                                        entry.value(QStringLiteral("number")).toString()});
    }
    return list;
}

void OrderNumberService::saveIssued(const IssuedNumbers &list) const
{
    QJsonArray issued;
    for (const IssuedNumber &entry : list.issued) {
        issued.append(QJsonObject{{QStringLiteral("order_uuid"), entry.order_uuid},
                                  {QStringLiteral("number"), entry.number}});
    }
    const QJsonObject stored{{QStringLiteral("scope"), list.scope}, {QStringLiteral("issued"), issued}};
    ENVRepo::insertENV(kIssuedKey, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
}

void OrderNumberService::onOrdersNumbered(const QList<Order> &orders)
{
    if (orders.isEmpty())
        return;
    notePool.start([this, orders] {
        try {
            noteNumbers(orders);
        } catch (const AppException &failure) {
            writeLog(QStringLiteral("[ORDER][NUMBER] op=note status=error msg=\"%1\" desc=\"%2\"")
                         .arg(failure.message(), failure.description()),
                     kSource, QStringLiteral("OrderNumberService::onOrdersNumbered"), __LINE__, LogLevel::Warning);
        }
    });
}

void OrderNumberService::waitForNotes()
{
    notePool.waitForDone();
}

void OrderNumberService::noteNumbers(const QList<Order> &orders)
{
    QMutexLocker locker(&mutex);
    IssuedNumbers list = loadIssued();
    const bool loop = isLoopMode(mode());
    bool appended = false;
    for (const Order &order : orders) {
        if (list.issued.isEmpty() || scopeFor(order.shift_uuid()) != list.scope)
            continue;
        const bool known = std::any_of(list.issued.cbegin(), list.issued.cend(),
                                       [&](const IssuedNumber &entry) { return entry.order_uuid == order.uuid(); });
        if (known || !isNumberAhead(order.number(), list.issued.last().number, loop))
            continue;
        list.issued.append(IssuedNumber{order.uuid(), order.number()});
        appended = true;
    }
    if (!appended)
        return;
    while (list.issued.size() > kKeptNumbers)
        list.issued.removeFirst();
    saveIssued(list);
}

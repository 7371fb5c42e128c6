#include "models/syncmodel.h"

#include "models/entity/user.h"
#include "repos/envrepo.h"
#include "repos/syncrepo.h"
#include "services/logs/writelog.h"
#include "services/ordernumber/ordernumberservice.h"
#include "shared/alivecontinuation.h"
#include "shared/datetimeutils.h"
#include "shared/pooltask.h"
#include "shared/exceptions/dbexception.h"
#include "shared/exceptions/textexception.h"
#include "shared/sql/asyncsqlquery.h"
#include "shared/sql/dbconnections.h"
#include "shared/sql/transactionguard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlQuery>
#include <QThread>

namespace {

constexpr int ShortestRetentionDays = 7;
constexpr qint64 SecondsPerDay = 86400;
constexpr int NewestIdsKept = 5000;
constexpr qint64 RecountGapMs = 250;

void logFailure(const char *literal, const AppException &failure, const char *function, int line)
{
    QString text;
    QDebug(&text).nospace() << literal << failure.message() << " desc=" << failure.description();
    writeLog(text, QStringLiteral(__FILE__), QString::fromLatin1(function), line, LogLevel::Critical);
}

QList<Sync> syncRows(QSqlQuery query)
{
    QList<Sync> rows;
    while (query.next()) {
        Sync row;
        row.id = query.value(QStringLiteral("id")).toLongLong();
        row.uuid = query.value(QStringLiteral("uuid")).toString();
        row.entity_uuid = query.value(QStringLiteral("entity_uuid")).toString();
        row.name = query.value(QStringLiteral("name")).toString();
        row.body = Sync::parseBody(query.value(QStringLiteral("body")).toString());
        row.updated_by = query.value(QStringLiteral("updated_by")).toInt();
        row.updated_at = variantToDateTime(query.value(QStringLiteral("updated_at")));
        rows << row;
    }
    return rows;
}

// A finished future holding one (empty) list; makeReadyFuture would read a list as many results.
QFuture<QList<Sync>> noRows()
{
    QFutureInterface<QList<Sync>> promise;
    promise.reportStarted();
    promise.reportResult(QList<Sync>());
    promise.reportFinished();
    return promise.future();
}

QFuture<QList<Sync>> selectHttpSyncs(const QString &condition, int limit)
{
    // The limit is bound, so that the statement is kept prepared: every pass asks it.
    return thenOnce(AsyncSQLQuery::exec(QStringLiteral("SELECT * FROM http_sync WHERE %1 ORDER BY id LIMIT ?").arg(condition),
                               QVariantList{limit}), &syncRows);
}

} // namespace

SyncModel::SyncModel(EnvVariable<User> *user, QObject *parent)
    : EntityModel(parent)
    , m_currentUser(user)
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
    // The count is a figure for the screen and for the end of the day, never on the way of a change:
    // on a hub whose upload lags behind it reads the whole backlog, about ten milliseconds of a
    // processor four times a second. Run at idle priority, it gives way at once to any thread the
    // terminal wakes (a tap, a change coming in or passed on) instead of holding the processor that
    // thread was woken on.
    m_pool.setThreadPriority(QThread::IdlePriority);
}

SyncModel::~SyncModel()
{
    {
        QMutexLocker locker(&m_recountMutex);
        m_closing = true;
        m_recountWake.wakeAll();
    }
    // A write that ends after this finds no model to recount or to announce its rows.
    m_receiver->release();
    m_pool.waitForDone();
}

namespace {

// Counts the pending entries again, if the model still lives.
auto recountOf(const std::shared_ptr<LoadReceiver<SyncModel>> &receiver)
{
    return [receiver] { receiver->withModel([](SyncModel *model) { model->recount(); }); };
}

} // namespace

QString SyncModel::watermarkKey()
{
    return QStringLiteral("local-sync-watermark");
}

int SyncModel::rowCount(const QModelIndex &) const
{
    return m_pendingCount;
}

QVariant SyncModel::data(const QModelIndex &, int) const
{
    return QVariant();
}

void SyncModel::setDisabled(bool disabled)
{
    m_disabled = disabled;
}

void SyncModel::setSyncRole(quint8 role)
{
    if (m_syncRole.exchange(role) != role)
        recount();
}

Sync SyncModel::journalRow(const QString &table, const QString &entityUuid, const QJsonObject &body,
                           bool isSync) const
{
    Sync row;
    row.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row.entity_uuid = entityUuid;
    row.name = table;
    row.body = body;
    row.is_sync = isSync;
    row.updated_by = m_currentUser ? m_currentUser->get().id : 0;
    row.updated_at = QDateTime::currentDateTimeUtc();
    return row;
}

QFuture<void> SyncModel::refusedWrite() const
{
    writeLog(QStringLiteral("[MODEL][SYNC] op=save status=skip reason=disabled"), QStringLiteral(__FILE__),
             QStringLiteral("SyncModel::refusedWrite"), __LINE__, LogLevel::Warning);
    return QtFuture::makeExceptionalFuture(
        TextException(QCoreApplication::translate("SyncModel", "Изменение не сохранено"),
                      QCoreApplication::translate("SyncModel",
                                                  "Журнал изменений отключён в режиме поддержки")));
}

QFuture<void> SyncModel::writeRows(const QList<Sync> &rows, bool recountAfter, bool notify)
{
    return onFailedOnce(thenOnce(SyncRepo::insert(rows), [receiver = m_receiver, rows, recountAfter, notify] {
            // Inside a flow's transaction the rows are not visible to other connections before the
            // commit: count them and announce them once they are.
            TransactionGuard::afterCommit([receiver, rows, recountAfter, notify] {
                receiver->withModel([&](SyncModel *model) {
                    if (recountAfter)
                        model->recount();
                    if (notify)
                        emit model->inserted(rows);
                });
            });
        }), [](const AppException &failure) {
            logFailure("[MODEL][SYNC] op=save status=error msg=", failure, "SyncModel::writeRows", __LINE__);
            failure.raise();
        });
}

QFuture<void> SyncModel::insert(const QList<Sync> &rows)
{
    if (m_disabled)
        return refusedWrite();
    return writeRows(rows, true, false);
}

QFuture<void> SyncModel::insertMqttSyncs(const QList<Sync> &rows)
{
    return insert(rows);
}

QFuture<void> SyncModel::insert(SyncEntity *entity, bool silent)
{
    if (m_disabled)
        return refusedWrite();
    const QList<Sync> rows{journalRow(entity->tableName(), entity->uuid(), entity->toJson(), false)};
    return writeRows(rows, true, !silent);
}

QFuture<void> SyncModel::queueHttpSync(const Sync &row)
{
    if (m_disabled)
        return refusedWrite();
    return onFailedOnce(thenOnce(startOnPool(QThreadPool::globalInstance(),
                       [row] {
                           // A fresh document takes the place of a queue that an upload error stopped.
                           TransactionGuard transaction;
                           SyncRepo::removeParkedHttpSyncs(row.entity_uuid).waitForFinished();
                           SyncRepo::insertHttpSync({row}).waitForFinished();
                           transaction.commit();
                       }), recountOf(m_receiver)), [](const AppException &failure) {
            logFailure("[MODEL][SYNC] op=save status=error msg=", failure, "SyncModel::queueHttpSync", __LINE__);
            failure.raise();
        });
}

QFuture<bool> SyncModel::replaceUnsentHttpSync(const Sync &row)
{
    if (m_disabled)
        return QtFuture::makeReadyFuture(false);
    return onFailedOnce(SyncRepo::replaceUnsentHttpSync(row), [](const AppException &failure) -> bool {
        logFailure("[MODEL][SYNC] op=save status=error msg=", failure, "SyncModel::replaceUnsentHttpSync",
                   __LINE__);
        failure.raise();
        return false;
    });
}

QFuture<void> SyncModel::synced(const QList<QString> &uuids)
{
    if (m_disabled)
        return refusedWrite();
    return onFailedOnce(thenOnce(SyncRepo::synced(uuids), recountOf(m_receiver)), [](const AppException &failure) {
        logFailure("[MODEL][SYNC] op=sync status=error msg=", failure, "SyncModel::synced", __LINE__);
        failure.raise();
    });
}

QFuture<void> SyncModel::httpSynced(const QList<QString> &uuids)
{
    if (m_disabled)
        return refusedWrite();
    return onFailedOnce(thenOnce(SyncRepo::httpSynced(uuids), recountOf(m_receiver)), [](const AppException &failure) {
        logFailure("[MODEL][SYNC] op=sync status=error msg=", failure, "SyncModel::httpSynced", __LINE__);
        failure.raise();
    });
}

QFuture<QList<Sync>> SyncModel::unsyncEnities(int limit)
{
    if (m_disabled)
        return noRows();
    return thenOnce(AsyncSQLQuery::exec(
               QStringLiteral("SELECT * FROM sync WHERE is_sync = 0 ORDER BY id LIMIT %1").arg(limit)), &syncRows);
}

QFuture<QList<Sync>> SyncModel::unsentHttpSyncs(int limit)
{
    if (m_disabled)
        return noRows();
    return selectHttpSyncs(QStringLiteral("is_sync = 0"), limit);
}

QFuture<QList<Sync>> SyncModel::sendableHttpSyncs(int limit)
{
    if (m_disabled)
        return noRows();
    return selectHttpSyncs(QStringLiteral("is_sync = 0 AND entity_uuid NOT IN (SELECT entity_uuid FROM http_sync "
                                          "WHERE is_sync = 0 AND upload_error IS NOT NULL)"),
                           limit);
}

QString SyncModel::undeliveredCountStatement(quint8 role)
{
    return QStringLiteral("SELECT (SELECT COUNT(*) FROM sync WHERE %1) + (SELECT COUNT(*) FROM http_sync WHERE is_sync = 0)")
        .arg(LocalSync::unsentChangesCondition(role));
}

int SyncModel::countPending()
{
    // Counted after every change written or received: kept prepared rather than parsed each time.
    QSqlQuery query = AsyncSQLQuery::runDetached(undeliveredCountStatement(m_syncRole.load()), QVariantList(), false);
    return query.next() ? query.value(0).toInt() : 0;
}

void SyncModel::postCount(int count)
{
    QMetaObject::invokeMethod(
        this,
        [this, count] {
            if (count == m_pendingCount)
                return;
            beginResetModel();
            m_pendingCount = count;
            endResetModel();
        },
        Qt::AutoConnection);
}

void SyncModel::recount()
{
    if (m_disabled)
        return;
    if (m_recountScheduled.exchange(true))
        return;
    m_pool.start([this] {
        // Counting reads every pending row, the whole backlog on a hub whose upload lags behind: while
        // changes keep coming they are counted at most once every RecountGapMs, the last of them
        // always.
        {
            QMutexLocker locker(&m_recountMutex);
            while (!m_closing && m_lastRecount.isValid() && m_lastRecount.elapsed() < RecountGapMs)
                m_recountWake.wait(&m_recountMutex, QDeadlineTimer(RecountGapMs - m_lastRecount.elapsed()));
            if (m_closing)
                return;
            m_lastRecount.start();
        }
        m_recountScheduled.exchange(false);
        try {
            postCount(countPending());
        } catch (const AppException &failure) {
            logFailure("[MODEL][SYNC] op=count status=error msg=", failure, "SyncModel::recount", __LINE__);
        }
    });
}

VoidFuture SyncModel::update(QString uuid)
{
    Q_UNUSED(uuid);
    if (m_disabled)
        return QtFuture::makeReadyFuture();
    return onFailedOnce(startOnPool(&m_pool, [this] { postCount(countPending()); }), [](const AppException &failure) {
            logFailure("[MODEL][SYNC] op=load status=error msg=", failure, "SyncModel::update", __LINE__);
            failure.raise();
        });
}

VoidFuture SyncModel::removeOldEntity(int day)
{
    if (m_disabled)
        return QtFuture::makeReadyFuture();
    return startOnPool(QThreadPool::globalInstance(), [day] {
        try {
            const int days = qMax(day, ShortestRetentionDays);
            const qint64 threshold = QDateTime::currentSecsSinceEpoch() - days * SecondsPerDay;
            // Delivered, old, and outside the newest ids: the hub may still feed those to a terminal
            // that reconnects, and an undelivered change is never given up here.
            const QString condition =
                QStringLiteral("is_sync = 1 AND %1 < %2 AND id < (SELECT COALESCE(MIN(id), 0) FROM "
                               "(SELECT id FROM sync ORDER BY id DESC LIMIT %3))")
                    .arg(epochSecondsExpression(QStringLiteral("updated_at")), QString::number(threshold),
                         QString::number(NewestIdsKept));
            {
                TransactionGuard transaction;
                QSqlQuery query(transaction.database());
                if (!query.exec(QStringLiteral("SELECT MAX(id) FROM sync WHERE ") + condition))
                    throw DBException(query.lastError());
                const qint64 highest = query.next() ? query.value(0).toLongLong() : 0;
                if (highest != 0) {
                    if (!query.exec(QStringLiteral("DELETE FROM sync WHERE ") + condition))
                        throw DBException(query.lastError());
                    bool isNumber = false;
                    qint64 watermark = ENVRepo::selectENV(watermarkKey()).toLongLong(&isNumber);
                    if (!isNumber)
                        watermark = 0;
                    ENVRepo::insertENV(watermarkKey(), qMax(watermark, highest));
                }
                transaction.commit();
            }
            AsyncSQLQuery::exec(QStringLiteral("DELETE FROM http_sync WHERE is_sync = 1")).waitForFinished();
        } catch (const AppException &failure) {
            logFailure("[MODEL][SYNC] op=remove status=error msg=", failure, "SyncModel::removeOldEntity", __LINE__);
        }
    });
}

VoidFuture SyncModel::removeHttpEntity(const QString &entityUuid)
{
    if (m_disabled)
        return refusedWrite();
    return startOnPool(QThreadPool::globalInstance(), [receiver = m_receiver, entityUuid] {
        try {
            AsyncSQLQuery::exec(QStringLiteral("DELETE FROM http_sync WHERE entity_uuid = :uuid"),
                                QVariantMap{{QStringLiteral(":uuid"), entityUuid}})
                .waitForFinished();
        } catch (const AppException &failure) {
            logFailure("[MODEL][SYNC] op=remove status=error msg=", failure, "SyncModel::removeHttpEntity", __LINE__);
            // The caller must not believe the document withdrawn: it would still reach the back end.
            failure.raise();
        }
        recountOf(receiver)();
    });
}
